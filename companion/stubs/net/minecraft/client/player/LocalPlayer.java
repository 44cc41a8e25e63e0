package net.minecraft.client.player;
public class LocalPlayer {}
