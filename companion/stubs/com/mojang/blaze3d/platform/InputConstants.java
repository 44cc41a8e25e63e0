package com.mojang.blaze3d.platform;
public class InputConstants {
    public enum Type { KEYSYM, SCANCODE, MOUSE }
}
