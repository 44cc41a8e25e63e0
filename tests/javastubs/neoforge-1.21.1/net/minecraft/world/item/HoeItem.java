package net.minecraft.world.item;

public class HoeItem extends DiggerItem {
    public HoeItem(Tier tier, Item.Properties properties) { super(tier, null, properties); }
}
