package net.minecraft.world.item;

public class AxeItem extends DiggerItem {
    public AxeItem(Tier tier, float damage, float speed, Item.Properties properties) { super(damage, speed, tier, null, properties); }
}
