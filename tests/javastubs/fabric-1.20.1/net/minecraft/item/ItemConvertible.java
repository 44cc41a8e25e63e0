package net.minecraft.item;

public interface ItemConvertible {
    Item asItem();
}
