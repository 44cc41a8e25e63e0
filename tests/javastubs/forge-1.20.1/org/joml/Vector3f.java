package org.joml;

public class Vector3f {
    public Vector3f(float x, float y, float z) {}
}
