package net.minecraft.util;

public enum ActionResult {
    SUCCESS, CONSUME, CONSUME_PARTIAL, PASS, FAIL;
    public static ActionResult success(boolean swingHand) { throw null; }
}
