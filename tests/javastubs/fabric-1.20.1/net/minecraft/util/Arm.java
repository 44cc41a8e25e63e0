package net.minecraft.util;

public enum Arm {
    LEFT,
    RIGHT;
}
