package net.minecraft.world;

public enum InteractionResult {
    SUCCESS, CONSUME, CONSUME_PARTIAL, PASS, FAIL;
    public static InteractionResult sidedSuccess(boolean client) { throw null; }
}
