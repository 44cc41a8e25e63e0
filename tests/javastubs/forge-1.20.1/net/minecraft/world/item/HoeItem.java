package net.minecraft.world.item;

public class HoeItem extends DiggerItem {
    public HoeItem(Tier tier, int damage, float speed, Item.Properties properties) { super(damage, speed, tier, null, properties); }
}
