package net.minecraft.world.item.enchantment;

import net.minecraft.world.entity.EquipmentSlot;
public abstract class Enchantment {
    protected Enchantment(Enchantment.Rarity rarity, EnchantmentCategory category, EquipmentSlot[] slots) {}
    public int getMaxLevel() { throw null; }
    public boolean isTreasureOnly() { throw null; }
    public boolean isCurse() { throw null; }
    public boolean isTradeable() { throw null; }
    public boolean isDiscoverable() { throw null; }
    protected boolean checkCompatibility(Enchantment other) { throw null; }
    public enum Rarity { COMMON, UNCOMMON, RARE, VERY_RARE }
}
