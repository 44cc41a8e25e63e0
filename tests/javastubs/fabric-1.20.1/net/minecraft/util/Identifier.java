package net.minecraft.util;

public class Identifier implements Comparable<Identifier> {
    public Identifier(String namespace, String path) {}
    public Identifier(String id) {}
    public String getPath() { throw null; }
    public int compareTo(Identifier o) { throw null; }
}
