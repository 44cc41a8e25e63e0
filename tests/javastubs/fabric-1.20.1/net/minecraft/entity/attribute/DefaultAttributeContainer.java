package net.minecraft.entity.attribute;

public class DefaultAttributeContainer {
    DefaultAttributeContainer() {}
    public static class Builder {
        public Builder add(EntityAttribute attribute, double value) { throw null; }
    }
}
