package net.minecraft.client.render;

import org.joml.Matrix4f;
public interface VertexConsumer {
    VertexConsumer vertex(double x, double y, double z);
    default VertexConsumer vertex(Matrix4f m, float x, float y, float z) { return this; }
    VertexConsumer color(int r, int g, int b, int a);
    VertexConsumer texture(float u, float v);
    VertexConsumer overlay(int u, int v);
    default VertexConsumer overlay(int uv) { return this; }
    VertexConsumer light(int u, int v);
    default VertexConsumer light(int uv) { return this; }
    VertexConsumer normal(float x, float y, float z);
    void next();
}
