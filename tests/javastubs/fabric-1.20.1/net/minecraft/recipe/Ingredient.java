package net.minecraft.recipe;

import net.minecraft.item.ItemConvertible;
public final class Ingredient {
    private Ingredient() {}
    public static Ingredient ofItems(ItemConvertible... items) { throw null; }
}
