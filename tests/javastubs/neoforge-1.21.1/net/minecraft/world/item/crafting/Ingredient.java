package net.minecraft.world.item.crafting;

import net.minecraft.world.level.ItemLike;
public final class Ingredient {
    private Ingredient() {}
    public static Ingredient of(ItemLike... items) { throw null; }
}
