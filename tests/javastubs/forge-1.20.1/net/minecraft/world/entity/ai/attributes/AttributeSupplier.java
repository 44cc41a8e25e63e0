package net.minecraft.world.entity.ai.attributes;

public class AttributeSupplier {
    protected AttributeSupplier() {}
    public static class Builder {
        public Builder add(Attribute attribute, double value) { throw null; }
        public AttributeSupplier build() { throw null; }
    }
}
