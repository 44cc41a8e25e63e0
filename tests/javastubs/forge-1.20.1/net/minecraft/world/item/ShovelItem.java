package net.minecraft.world.item;

public class ShovelItem extends DiggerItem {
    public ShovelItem(Tier tier, float damage, float speed, Item.Properties properties) { super(damage, speed, tier, null, properties); }
}
