package net.minecraft.world.item;

public class ShovelItem extends DiggerItem {
    public ShovelItem(Tier tier, float attackDamageModifier, float attackSpeedModifier, Item.Properties properties) { super(0f, attackSpeedModifier, tier, null, properties); }
}
