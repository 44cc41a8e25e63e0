package net.minecraft.world.item;

public class TieredItem extends Item {
    public TieredItem(Tier tier, Item.Properties properties) { super(properties); }
}
