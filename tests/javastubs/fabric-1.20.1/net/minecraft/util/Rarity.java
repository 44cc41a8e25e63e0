package net.minecraft.util;

public enum Rarity { COMMON, UNCOMMON, RARE, EPIC }
