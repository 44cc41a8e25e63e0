package org.joml;

public class Matrix4f {
    public Matrix4f() {}
}
