package org.joml;

public class Quaternionf {
}
