package net.minecraft.util;

public class TypedActionResult<T> {
    public TypedActionResult(ActionResult result, T value) {}
    public static <T> TypedActionResult<T> pass(T data) { throw null; }
    public static <T> TypedActionResult<T> success(T data) { throw null; }
}
