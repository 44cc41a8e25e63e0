package net.minecraft.world.food;

import java.util.function.Supplier;
import net.minecraft.world.effect.MobEffectInstance;
public record FoodProperties(int nutrition, float saturation) {
    public static class Builder {
        public Builder() {}
        public Builder nutrition(int n) { throw null; }
        public Builder saturationModifier(float s) { throw null; }
        public Builder alwaysEdible() { throw null; }
        public Builder fast() { throw null; }
        public Builder effect(Supplier<MobEffectInstance> effect, float probability) { throw null; }
        public FoodProperties build() { throw null; }
    }
}
