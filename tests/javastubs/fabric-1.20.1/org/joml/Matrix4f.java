package org.joml;

public class Matrix4f {
}
