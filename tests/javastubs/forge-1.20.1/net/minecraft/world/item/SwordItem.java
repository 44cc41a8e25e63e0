package net.minecraft.world.item;

public class SwordItem extends TieredItem {
    public SwordItem(Tier tier, int attackDamageModifier, float attackSpeedModifier, Item.Properties properties) { super(tier, properties); }
}
