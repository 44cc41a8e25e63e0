package net.minecraft.client.render.entity.model;

public class EntityModelLayers {
    public static final EntityModelLayer PIG = null, COW = null, CHICKEN = null, SPIDER = null, SKELETON = null, ZOMBIE = null, SLIME = null;
}
