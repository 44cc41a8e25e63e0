package net.minecraft.client.model;

import net.minecraft.client.model.geom.ModelPart;
import net.minecraft.world.entity.Entity;
public class PigModel<T extends Entity> extends EntityModel<T> {
    public PigModel(ModelPart root) {}
    public void setupAnim(T e, float a, float b, float c, float d, float f) { throw null; }
    public void renderToBuffer(com.mojang.blaze3d.vertex.PoseStack p, com.mojang.blaze3d.vertex.VertexConsumer v, int l, int o, float r, float g, float b, float a) { throw null; }
}
