package net.minecraft.client.multiplayer;
public class TransferState {}
