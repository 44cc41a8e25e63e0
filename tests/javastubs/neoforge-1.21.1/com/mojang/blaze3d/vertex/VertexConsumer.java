package com.mojang.blaze3d.vertex;

import org.joml.Matrix4f;
public interface VertexConsumer {
    VertexConsumer vertex(double x, double y, double z);
    default VertexConsumer vertex(Matrix4f m, float x, float y, float z) { return this; }
    VertexConsumer color(int r, int g, int b, int a);
    VertexConsumer uv(float u, float v);
    VertexConsumer overlayCoords(int u, int v);
    default VertexConsumer overlayCoords(int uv) { return this; }
    VertexConsumer uv2(int u, int v);
    default VertexConsumer uv2(int uv) { return this; }
    VertexConsumer normal(float x, float y, float z);
    void endVertex();
}
