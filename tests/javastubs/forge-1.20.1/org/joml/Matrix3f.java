package org.joml;

public class Matrix3f {}
