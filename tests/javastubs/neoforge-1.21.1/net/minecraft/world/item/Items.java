package net.minecraft.world.item;

public class Items {
    public static final Item STONE = null, DIAMOND = null, WHEAT = null, APPLE = null, BONE = null, STICK = null, IRON_INGOT = null, GOLD_INGOT = null, EMERALD = null;
}
