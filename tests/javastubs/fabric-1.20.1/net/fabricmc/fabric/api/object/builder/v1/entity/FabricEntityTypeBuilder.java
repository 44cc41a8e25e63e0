package net.fabricmc.fabric.api.object.builder.v1.entity;

import net.minecraft.entity.Entity;
import net.minecraft.entity.EntityDimensions;
import net.minecraft.entity.EntityType;
import net.minecraft.entity.SpawnGroup;
public class FabricEntityTypeBuilder<T extends Entity> {
    FabricEntityTypeBuilder() {}
    public static <T extends Entity> FabricEntityTypeBuilder<T> create(SpawnGroup group, EntityType.EntityFactory<T> factory) { throw null; }
    public FabricEntityTypeBuilder<T> dimensions(EntityDimensions dimensions) { throw null; }
    public EntityType<T> build() { throw null; }
}
