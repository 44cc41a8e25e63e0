package net.minecraft.client.model.geom;

import com.mojang.blaze3d.vertex.PoseStack;
import com.mojang.blaze3d.vertex.VertexConsumer;
public final class ModelPart {
    public float x, y, z, xRot, yRot, zRot;
    private ModelPart() {}
    public ModelPart getChild(String name) { throw null; }
    public void render(PoseStack pose, VertexConsumer buffer, int light, int overlay) { throw null; }
    public void render(PoseStack pose, VertexConsumer buffer, int light, int overlay, float r, float g, float b, float a) { throw null; }
}
