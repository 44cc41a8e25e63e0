package net.minecraft.entity.ranged;

import net.minecraft.entity.LivingEntity;

public interface RangedAttackMob {
    void shootAt(LivingEntity target, float pullProgress);
}
