package net.minecraft.text;

public class MutableText implements Text {
    MutableText() {}
}
