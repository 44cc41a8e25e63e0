package net.minecraft.client;
import net.minecraft.client.gui.Font;
import net.minecraft.client.gui.Gui;
import net.minecraft.client.gui.screens.Screen;
import net.minecraft.client.player.LocalPlayer;
public class Minecraft {
    public Screen screen;
    public LocalPlayer player;
    public Gui gui;
    public Font font;
    public static Minecraft getInstance() { throw new UnsupportedOperationException("stub"); }
    public User getUser() { throw new UnsupportedOperationException("stub"); }
    public void execute(Runnable task) { throw new UnsupportedOperationException("stub"); }
    public void setScreen(Screen screen) { throw new UnsupportedOperationException("stub"); }
}
