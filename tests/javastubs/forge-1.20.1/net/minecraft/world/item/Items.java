package net.minecraft.world.item;

public class Items {
    public static final Item AIR = null;
    public static final Item STONE = null;
    public static final Item DIRT = null;
    public static final Item DIAMOND = null;
    public static final Item EMERALD = null;
    public static final Item IRON_INGOT = null;
    public static final Item GOLD_INGOT = null;
    public static final Item STICK = null;
    public static final Item APPLE = null;
    public static final Item BREAD = null;
    public static final Item BONE = null;
    public static final Item EGG = null;
    public static final Item SUGAR = null;
    public static final Item COAL = null;
    public static final Item OAK_PLANKS = null;
    public static final Item WHEAT = null;
}
