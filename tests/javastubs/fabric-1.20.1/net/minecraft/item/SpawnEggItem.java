package net.minecraft.item;

import net.minecraft.entity.EntityType;
import net.minecraft.entity.mob.MobEntity;
public class SpawnEggItem extends Item {
    public SpawnEggItem(EntityType<? extends MobEntity> type, int primary, int secondary, Item.Settings settings) { super(settings); }
}
