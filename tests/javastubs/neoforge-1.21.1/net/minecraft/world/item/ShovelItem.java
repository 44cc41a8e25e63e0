package net.minecraft.world.item;

public class ShovelItem extends DiggerItem {
    public ShovelItem(Tier tier, Item.Properties properties) { super(tier, null, properties); }
}
