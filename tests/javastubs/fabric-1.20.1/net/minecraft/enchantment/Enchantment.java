package net.minecraft.enchantment;

import net.minecraft.entity.EquipmentSlot;
public abstract class Enchantment {
    protected Enchantment(Enchantment.Rarity rarity, EnchantmentTarget target, EquipmentSlot[] slots) {}
    public int getMaxLevel() { throw null; }
    public boolean isTreasure() { throw null; }
    public boolean isCursed() { throw null; }
    public boolean isAvailableForEnchantedBookOffer() { throw null; }
    public boolean isAvailableForRandomSelection() { throw null; }
    public enum Rarity { COMMON, UNCOMMON, RARE, VERY_RARE }
}
