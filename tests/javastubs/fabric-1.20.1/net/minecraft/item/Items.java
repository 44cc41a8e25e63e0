package net.minecraft.item;

public class Items {
    public static final Item STONE = null, DIAMOND = null, WHEAT = null, APPLE = null, BONE = null;
}
