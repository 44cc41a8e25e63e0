package net.minecraft.world.item;

public class HoeItem extends DiggerItem {
    public HoeItem(Tier tier, int attackDamageModifier, float attackSpeedModifier, Item.Properties properties) { super(0f, attackSpeedModifier, tier, null, properties); }
}
