package net.minecraft.world.entity;

import net.minecraft.world.level.Level;
public class EntityType<T extends Entity> {
    public static final EntityType<LightningBolt> LIGHTNING_BOLT = null;
    EntityType() {}
    public T create(Level level) { throw null; }
    public interface EntityFactory<T extends Entity> {
        T create(EntityType<T> type, Level level);
    }
    public static class Builder<T extends Entity> {
        public static <T extends Entity> Builder<T> of(EntityType.EntityFactory<T> factory, MobCategory category) { throw null; }
        public Builder<T> sized(float width, float height) { throw null; }
        public EntityType<T> build(String id) { throw null; }
    }
}
