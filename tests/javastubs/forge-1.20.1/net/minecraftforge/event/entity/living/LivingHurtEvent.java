package net.minecraftforge.event.entity.living;

import net.minecraft.world.damagesource.DamageSource;
import net.minecraft.world.entity.LivingEntity;

public class LivingHurtEvent extends LivingEvent {
    public LivingHurtEvent(LivingEntity entity, DamageSource source) { super(entity); }
    public DamageSource getSource() { throw null; }
    public float getAmount() { throw null; }
    public void setAmount(float amount) { throw null; }
}
