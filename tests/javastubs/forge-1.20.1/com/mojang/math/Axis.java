package com.mojang.math;

import org.joml.Quaternionf;

@FunctionalInterface
public interface Axis {
    Axis XN = null;
    Axis XP = null;
    Axis YN = null;
    Axis YP = null;
    Axis ZN = null;
    Axis ZP = null;
    Quaternionf rotation(float radians);
    default Quaternionf rotationDegrees(float degrees) { throw null; }
}
