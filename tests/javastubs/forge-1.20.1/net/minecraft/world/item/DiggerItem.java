package net.minecraft.world.item;

public class DiggerItem extends TieredItem {
    public DiggerItem(float damage, float speed, Tier tier, Object blocks, Item.Properties properties) { super(tier, properties); }
}
