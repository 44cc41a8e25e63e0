package net.minecraft.client.render.entity.model;

import net.minecraft.client.model.ModelPart;
import net.minecraft.entity.Entity;
public class PigEntityModel<T extends Entity> extends EntityModel<T> {
    public PigEntityModel(ModelPart root) {}
    public void setAngles(T e, float a, float b, float c, float d, float f) { throw null; }
    public void render(net.minecraft.client.util.math.MatrixStack m, net.minecraft.client.render.VertexConsumer v, int l, int o, float r, float g, float b, float a) { throw null; }
}
