package net.minecraft.client.model;

public class ModelData {
    public ModelData() {}
    public ModelPartData getRoot() { throw null; }
}
