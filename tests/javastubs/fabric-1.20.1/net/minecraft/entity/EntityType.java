package net.minecraft.entity;

import net.minecraft.world.World;
public class EntityType<T extends Entity> {
    public static final EntityType<LightningEntity> LIGHTNING_BOLT = null;
    EntityType() {}
    public T create(World world) { throw null; }
    public interface EntityFactory<T extends Entity> {
        T create(EntityType<T> type, World world);
    }
}
