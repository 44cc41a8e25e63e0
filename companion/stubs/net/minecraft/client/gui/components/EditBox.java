package net.minecraft.client.gui.components;
import net.minecraft.client.gui.Font;
import net.minecraft.network.chat.Component;
public class EditBox extends AbstractWidget {
    public EditBox(Font font, int x, int y, int width, int height, Component message) {}
    public void setMaxLength(int length) { throw new UnsupportedOperationException("stub"); }
    public void setValue(String text) { throw new UnsupportedOperationException("stub"); }
    public String getValue() { throw new UnsupportedOperationException("stub"); }
    public void setHint(Component hint) { throw new UnsupportedOperationException("stub"); }
}
