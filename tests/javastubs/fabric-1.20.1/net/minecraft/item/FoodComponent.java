package net.minecraft.item;

import net.minecraft.entity.effect.StatusEffectInstance;
public class FoodComponent {
    FoodComponent() {}
    public static class Builder {
        public Builder() {}
        public Builder hunger(int n) { throw null; }
        public Builder saturationModifier(float s) { throw null; }
        public Builder alwaysEdible() { throw null; }
        public Builder snack() { throw null; }
        public Builder statusEffect(StatusEffectInstance effect, float chance) { throw null; }
        public FoodComponent build() { throw null; }
    }
}
