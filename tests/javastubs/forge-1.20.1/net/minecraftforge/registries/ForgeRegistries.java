package net.minecraftforge.registries;

import net.minecraft.sounds.SoundEvent;
import net.minecraft.world.entity.EntityType;
import net.minecraft.world.inventory.MenuType;
import net.minecraft.world.item.Item;
import net.minecraft.world.item.enchantment.Enchantment;
import net.minecraft.world.level.block.Block;
import net.minecraft.world.level.block.entity.BlockEntityType;

public class ForgeRegistries {
    public static final IForgeRegistry<Block> BLOCKS = null;
    public static final IForgeRegistry<Item> ITEMS = null;
    public static final IForgeRegistry<SoundEvent> SOUND_EVENTS = null;
    public static final IForgeRegistry<EntityType<?>> ENTITY_TYPES = null;
    public static final IForgeRegistry<BlockEntityType<?>> BLOCK_ENTITY_TYPES = null;
    public static final IForgeRegistry<MenuType<?>> MENU_TYPES = null;
    public static final IForgeRegistry<Enchantment> ENCHANTMENTS = null;
}
