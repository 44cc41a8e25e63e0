package net.minecraft.world.food;

import java.util.List;
import java.util.Optional;
import java.util.function.Supplier;
import net.minecraft.world.effect.MobEffectInstance;
import net.minecraft.world.item.ItemStack;

public record FoodProperties(int nutrition, float saturation, boolean canAlwaysEat, float eatSeconds,
        Optional<ItemStack> usingConvertsTo, List<FoodProperties.PossibleEffect> effects) {
    public record PossibleEffect(Supplier<MobEffectInstance> effectSupplier, float probability) {}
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
