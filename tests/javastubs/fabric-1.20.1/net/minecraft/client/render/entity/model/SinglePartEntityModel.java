package net.minecraft.client.render.entity.model;

import net.minecraft.client.model.ModelPart;
import net.minecraft.client.render.VertexConsumer;
import net.minecraft.client.util.math.MatrixStack;
import net.minecraft.entity.Entity;

public abstract class SinglePartEntityModel<E extends Entity> extends EntityModel<E> {
    public SinglePartEntityModel() {}
    public void render(MatrixStack matrices, VertexConsumer vertices, int light, int overlay, float red, float green, float blue, float alpha) { throw null; }
    public abstract ModelPart getPart();
}
