package net.minecraft.world.entity.item;

import net.minecraft.world.entity.Entity;
public class ItemEntity extends Entity {
    protected ItemEntity() { super(null, null); }
}
