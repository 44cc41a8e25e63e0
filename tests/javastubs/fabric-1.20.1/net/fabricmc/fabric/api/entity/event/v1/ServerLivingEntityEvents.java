package net.fabricmc.fabric.api.entity.event.v1;

import net.fabricmc.fabric.api.event.Event;
import net.minecraft.entity.LivingEntity;
import net.minecraft.entity.damage.DamageSource;
public final class ServerLivingEntityEvents {
    private ServerLivingEntityEvents() {}
    public static final Event<AllowDamage> ALLOW_DAMAGE = null;
    public static final Event<AfterDeath> AFTER_DEATH = null;
    @FunctionalInterface
    public interface AllowDamage {
        boolean allowDamage(LivingEntity entity, DamageSource source, float amount);
    }
    @FunctionalInterface
    public interface AfterDeath {
        void afterDeath(LivingEntity entity, DamageSource damageSource);
    }
}
