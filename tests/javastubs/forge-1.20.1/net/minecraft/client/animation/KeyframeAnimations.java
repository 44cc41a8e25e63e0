package net.minecraft.client.animation;

import org.joml.Vector3f;

public class KeyframeAnimations {
    public static Vector3f posVec(float x, float y, float z) { throw null; }
    public static Vector3f degreeVec(float xDegrees, float yDegrees, float zDegrees) { throw null; }
    public static Vector3f scaleVec(double xScale, double yScale, double zScale) { throw null; }
}
