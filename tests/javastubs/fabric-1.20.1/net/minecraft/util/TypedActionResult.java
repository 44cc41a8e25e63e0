package net.minecraft.util;

public class TypedActionResult<T> {
    public TypedActionResult(ActionResult result, T value) {}
    public static <T> TypedActionResult<T> pass(T data) { throw null; }
    public static <T> TypedActionResult<T> success(T data) { throw null; }
    public static <T> TypedActionResult<T> success(T data, boolean swingHand) { throw null; }
    public static <T> TypedActionResult<T> consume(T data) { throw null; }
    public static <T> TypedActionResult<T> fail(T data) { throw null; }
}
