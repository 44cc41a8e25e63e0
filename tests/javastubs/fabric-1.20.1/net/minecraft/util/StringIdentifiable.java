package net.minecraft.util;

public interface StringIdentifiable {
    String asString();
}
