package net.minecraft.world;

import net.minecraft.network.chat.Component;
import net.minecraft.world.entity.player.Inventory;
import net.minecraft.world.entity.player.Player;
import net.minecraft.world.inventory.AbstractContainerMenu;
import net.minecraft.world.inventory.MenuConstructor;
public final class SimpleMenuProvider implements MenuProvider {
    public SimpleMenuProvider(MenuConstructor menu, Component title) {}
    public Component getDisplayName() { throw null; }
    public AbstractContainerMenu createMenu(int id, Inventory inv, Player player) { throw null; }
}
