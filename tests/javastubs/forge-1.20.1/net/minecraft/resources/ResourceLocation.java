package net.minecraft.resources;

public class ResourceLocation implements Comparable<ResourceLocation> {
    public ResourceLocation(String namespace, String path) {}
    public ResourceLocation(String id) {}
    public String getPath() { throw null; }
    public String getNamespace() { throw null; }
    public int compareTo(ResourceLocation o) { throw null; }
}
