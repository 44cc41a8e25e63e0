package net.minecraft.world.item;

public enum Tiers implements Tier {
    WOOD, STONE, IRON, DIAMOND, GOLD, NETHERITE;
    public int getUses() { throw null; }
}
