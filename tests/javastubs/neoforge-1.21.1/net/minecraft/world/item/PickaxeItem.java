package net.minecraft.world.item;

public class PickaxeItem extends DiggerItem {
    public PickaxeItem(Tier tier, Item.Properties properties) { super(tier, null, properties); }
}
