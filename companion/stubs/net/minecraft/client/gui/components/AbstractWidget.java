package net.minecraft.client.gui.components;
import net.minecraft.client.gui.components.events.GuiEventListener;
import net.minecraft.client.gui.narration.NarratableEntry;
public abstract class AbstractWidget implements Renderable, GuiEventListener, NarratableEntry {
    @Override public boolean isFocused() { throw new UnsupportedOperationException("stub"); }
}
