package com.mojang.blaze3d.vertex;

import org.joml.Matrix3f;
import org.joml.Matrix4f;
import org.joml.Quaternionf;

public class PoseStack {
    public PoseStack() {}
    public void translate(double x, double y, double z) { throw null; }
    public void translate(float x, float y, float z) { throw null; }
    public void scale(float x, float y, float z) { throw null; }
    public void mulPose(Quaternionf quaternion) { throw null; }
    public void pushPose() { throw null; }
    public void popPose() { throw null; }
    public PoseStack.Pose last() { throw null; }
    public static final class Pose {
        private Pose() {}
        public Matrix4f pose() { throw null; }
        public Matrix3f normal() { throw null; }
    }
}
