package net.minecraft.text;

public class MutableText implements Text {
    protected MutableText() {}
}
