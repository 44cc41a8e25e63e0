package net.minecraft.world.food;

import java.util.function.Supplier;
import net.minecraft.world.effect.MobEffectInstance;

public class FoodProperties {
    private FoodProperties() {}
    public static class Builder {
        public Builder() {}
        public FoodProperties.Builder nutrition(int nutrition) { throw null; }
        public FoodProperties.Builder saturationMod(float saturation) { throw null; }
        public FoodProperties.Builder meat() { throw null; }
        public FoodProperties.Builder alwaysEat() { throw null; }
        public FoodProperties.Builder fast() { throw null; }
        public FoodProperties.Builder effect(Supplier<MobEffectInstance> effect, float probability) { throw null; }
        @Deprecated
        public FoodProperties.Builder effect(MobEffectInstance effect, float probability) { throw null; }
        public FoodProperties build() { throw null; }
    }
}
