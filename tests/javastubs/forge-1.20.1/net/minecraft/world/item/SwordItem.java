package net.minecraft.world.item;

public class SwordItem extends TieredItem {
    public SwordItem(Tier tier, int damage, float speed, Item.Properties properties) { super(tier, properties); }
}
