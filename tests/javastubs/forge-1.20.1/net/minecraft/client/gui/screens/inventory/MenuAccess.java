package net.minecraft.client.gui.screens.inventory;

import net.minecraft.world.inventory.AbstractContainerMenu;
public interface MenuAccess<T extends AbstractContainerMenu> {
    T getMenu();
}
