package net.minecraft.world.item;

public class AxeItem extends DiggerItem {
    public AxeItem(Tier tier, float attackDamageModifier, float attackSpeedModifier, Item.Properties properties) { super(0f, attackSpeedModifier, tier, null, properties); }
}
