package net.minecraft.resources;

public final class ResourceLocation implements Comparable<ResourceLocation> {
    private ResourceLocation() {}
    public static ResourceLocation fromNamespaceAndPath(String namespace, String path) { throw null; }
    public static ResourceLocation parse(String id) { throw null; }
    public String getPath() { throw null; }
    public int compareTo(ResourceLocation o) { throw null; }
}
