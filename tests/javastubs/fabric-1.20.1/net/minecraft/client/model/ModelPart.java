package net.minecraft.client.model;

import net.minecraft.client.render.VertexConsumer;
import net.minecraft.client.util.math.MatrixStack;
public final class ModelPart {
    public float pitch, yaw, roll;
    private ModelPart() {}
    public ModelPart getChild(String name) { throw null; }
    public void render(MatrixStack matrices, VertexConsumer vertices, int light, int overlay, float r, float g, float b, float a) { throw null; }
}
