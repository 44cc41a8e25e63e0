package net.minecraft.resources;

public class ResourceLocation implements Comparable<ResourceLocation> {
    public ResourceLocation(String namespace, String path) {}
    public ResourceLocation(String location) {}
    public String getNamespace() { throw null; }
    public String getPath() { throw null; }
    public int compareTo(ResourceLocation other) { throw null; }
}
