package net.minecraft.world.entity;

import net.minecraft.world.level.Level;
public class LightningBolt extends Entity {
    public LightningBolt(EntityType<? extends LightningBolt> type, Level level) { super(type, level); }
}
