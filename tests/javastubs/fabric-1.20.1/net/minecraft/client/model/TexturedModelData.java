package net.minecraft.client.model;

public class TexturedModelData {
    private TexturedModelData() {}
    public static TexturedModelData of(ModelData data, int width, int height) { throw null; }
}
