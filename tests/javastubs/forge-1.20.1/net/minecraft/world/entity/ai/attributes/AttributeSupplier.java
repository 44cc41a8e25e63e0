package net.minecraft.world.entity.ai.attributes;

public class AttributeSupplier {
    private AttributeSupplier() {}
    public static class Builder {
        public Builder() {}
        public AttributeSupplier.Builder add(Attribute attribute) { throw null; }
        public AttributeSupplier.Builder add(Attribute attribute, double value) { throw null; }
        public AttributeSupplier build() { throw null; }
    }
}
