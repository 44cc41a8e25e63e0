package net.minecraft.client;
import com.mojang.blaze3d.platform.InputConstants;
public class KeyMapping {
    public KeyMapping(String name, InputConstants.Type type, int keyCode, String category) {}
    public boolean consumeClick() { throw new UnsupportedOperationException("stub"); }
}
