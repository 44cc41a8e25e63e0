package net.minecraft.util;

public interface StringRepresentable {
    String getSerializedName();
}
