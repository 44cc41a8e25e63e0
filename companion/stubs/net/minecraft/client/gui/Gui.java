package net.minecraft.client.gui;
import net.minecraft.client.gui.components.ChatComponent;
public class Gui {
    public ChatComponent getChat() { throw new UnsupportedOperationException("stub"); }
}
