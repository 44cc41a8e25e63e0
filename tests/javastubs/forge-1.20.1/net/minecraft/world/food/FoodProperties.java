package net.minecraft.world.food;

import java.util.function.Supplier;
import net.minecraft.world.effect.MobEffectInstance;
public class FoodProperties {
    protected FoodProperties() {}
    public static class Builder {
        public Builder() {}
        public Builder nutrition(int n) { throw null; }
        public Builder saturationMod(float s) { throw null; }
        public Builder alwaysEat() { throw null; }
        public Builder fast() { throw null; }
        public Builder effect(Supplier<MobEffectInstance> effect, float probability) { throw null; }
        public FoodProperties build() { throw null; }
    }
}
