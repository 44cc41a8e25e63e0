package net.minecraft.world;

public class InteractionResultHolder<T> {
    public InteractionResultHolder(InteractionResult result, T object) {}
    public InteractionResult getResult() { throw null; }
    public T getObject() { throw null; }
    public static <T> InteractionResultHolder<T> success(T type) { throw null; }
    public static <T> InteractionResultHolder<T> consume(T type) { throw null; }
    public static <T> InteractionResultHolder<T> pass(T type) { throw null; }
    public static <T> InteractionResultHolder<T> fail(T type) { throw null; }
    public static <T> InteractionResultHolder<T> sidedSuccess(T object, boolean isClientSide) { throw null; }
}
