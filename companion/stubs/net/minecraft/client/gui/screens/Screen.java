package net.minecraft.client.gui.screens;
import net.minecraft.client.Minecraft;
import net.minecraft.client.gui.Font;
import net.minecraft.client.gui.GuiGraphics;
import net.minecraft.client.gui.components.Renderable;
import net.minecraft.client.gui.components.events.GuiEventListener;
import net.minecraft.client.gui.narration.NarratableEntry;
import net.minecraft.network.chat.Component;
public abstract class Screen {
    public int width;
    public int height;
    protected Font font;
    protected Minecraft minecraft;
    protected Screen(Component title) {}
    protected void init() {}
    protected final void rebuildWidgets() { throw new UnsupportedOperationException("stub"); }
    protected <T extends GuiEventListener & Renderable & NarratableEntry> T addRenderableWidget(T widget) { throw new UnsupportedOperationException("stub"); }
    public void render(GuiGraphics graphics, int mouseX, int mouseY, float partialTick) {}
    public void renderBackground(GuiGraphics graphics, int mouseX, int mouseY, float partialTick) {}
    public boolean keyPressed(int keyCode, int scanCode, int modifiers) { return false; }
    public boolean mouseScrolled(double mouseX, double mouseY, double scrollX, double scrollY) { return false; }
    public boolean isPauseScreen() { return true; }
    public void onClose() {}
}
