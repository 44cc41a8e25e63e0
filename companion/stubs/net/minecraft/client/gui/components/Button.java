package net.minecraft.client.gui.components;
import net.minecraft.network.chat.Component;
public class Button extends AbstractWidget {
    public static Builder builder(Component message, OnPress onPress) { throw new UnsupportedOperationException("stub"); }
    public interface OnPress { void onPress(Button button); }
    public static class Builder {
        public Builder bounds(int x, int y, int width, int height) { throw new UnsupportedOperationException("stub"); }
        public Button build() { throw new UnsupportedOperationException("stub"); }
    }
}
