package org.joml;

public class Quaternionf {
    public Quaternionf() {}
}
