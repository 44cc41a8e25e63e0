package net.minecraft.client.util.math;

import org.joml.Matrix4f;
import org.joml.Quaternionf;
public class MatrixStack {
    public MatrixStack() {}
    public void push() { throw null; }
    public void pop() { throw null; }
    public void translate(double x, double y, double z) { throw null; }
    public void scale(float x, float y, float z) { throw null; }
    public void multiply(Quaternionf q) { throw null; }
    public MatrixStack.Entry peek() { throw null; }
    public static final class Entry {
        public Matrix4f getPositionMatrix() { throw null; }
    }
}
