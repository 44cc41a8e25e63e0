package net.minecraft.client.gui.components;
import net.minecraft.network.chat.Component;
public class ChatComponent {
    public void addMessage(Component message) { throw new UnsupportedOperationException("stub"); }
}
