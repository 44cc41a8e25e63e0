package net.minecraft.world.item;

import net.minecraft.core.Holder;
public class ArmorMaterials {
    public static final Holder<ArmorMaterial> LEATHER = null, CHAIN = null, IRON = null, GOLD = null, DIAMOND = null, TURTLE = null, NETHERITE = null;
}
