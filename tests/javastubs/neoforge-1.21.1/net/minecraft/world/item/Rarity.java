package net.minecraft.world.item;

public enum Rarity { COMMON, UNCOMMON, RARE, EPIC }
