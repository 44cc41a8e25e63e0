package net.minecraftforge.event.entity.living;

import net.minecraft.world.damagesource.DamageSource;
import net.minecraft.world.entity.LivingEntity;

public class LivingDeathEvent extends LivingEvent {
    public LivingDeathEvent(LivingEntity entity, DamageSource source) { super(entity); }
    public DamageSource getSource() { throw null; }
}
