package net.minecraft.world.item;

public class AxeItem extends DiggerItem {
    public AxeItem(Tier tier, Item.Properties properties) { super(tier, null, properties); }
}
