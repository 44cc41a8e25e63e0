package net.minecraft.world;

public class InteractionResultHolder<T> {
    public InteractionResultHolder(net.minecraft.world.InteractionResult result, T object) {}
    public static <T> InteractionResultHolder<T> pass(T t) { throw null; }
    public static <T> InteractionResultHolder<T> success(T t) { throw null; }
}
