package net.minecraft.world.item;

public class PickaxeItem extends DiggerItem {
    public PickaxeItem(Tier tier, int damage, float speed, Item.Properties properties) { super(damage, speed, tier, null, properties); }
}
