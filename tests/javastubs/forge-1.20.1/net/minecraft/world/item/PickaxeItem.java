package net.minecraft.world.item;

public class PickaxeItem extends DiggerItem {
    public PickaxeItem(Tier tier, int attackDamageModifier, float attackSpeedModifier, Item.Properties properties) { super(0f, attackSpeedModifier, tier, null, properties); }
}
