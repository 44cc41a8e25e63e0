package net.minecraft.world;

public class InteractionResultHolder<T> {
    public InteractionResultHolder(net.minecraft.world.InteractionResult result, T object) {}
    public static <T> InteractionResultHolder<T> pass(T t) { throw null; }
    public static <T> InteractionResultHolder<T> success(T t) { throw null; }
    public static <T> InteractionResultHolder<T> consume(T t) { throw null; }
    public static <T> InteractionResultHolder<T> fail(T t) { throw null; }
    public static <T> InteractionResultHolder<T> sidedSuccess(T t, boolean isClientSide) { throw null; }
}
