package net.minecraft.world.item;

import net.minecraft.world.entity.EntityType;
import net.minecraft.world.entity.Mob;
public class SpawnEggItem extends Item {
    public SpawnEggItem(EntityType<? extends Mob> type, int primary, int secondary, Item.Properties properties) { super(properties); }
}
