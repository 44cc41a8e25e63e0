package net.minecraft.world;

public class SimpleContainer implements Container {
    public SimpleContainer(int size) {}
    public int getContainerSize() { throw null; }
}
