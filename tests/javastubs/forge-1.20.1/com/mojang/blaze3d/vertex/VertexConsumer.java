package com.mojang.blaze3d.vertex;

import org.joml.Matrix3f;
import org.joml.Matrix4f;

public interface VertexConsumer {
    VertexConsumer vertex(double x, double y, double z);
    VertexConsumer color(int red, int green, int blue, int alpha);
    VertexConsumer uv(float u, float v);
    VertexConsumer overlayCoords(int u, int v);
    VertexConsumer uv2(int u, int v);
    VertexConsumer normal(float x, float y, float z);
    void endVertex();
    default VertexConsumer overlayCoords(int overlay) { throw null; }
    default VertexConsumer uv2(int lightmap) { throw null; }
    default VertexConsumer vertex(Matrix4f matrix, float x, float y, float z) { throw null; }
    default VertexConsumer normal(Matrix3f matrix, float x, float y, float z) { throw null; }
}
