package net.minecraft.registry;

import net.minecraft.block.Block;
import net.minecraft.enchantment.Enchantment;
import net.minecraft.entity.EntityType;
import net.minecraft.item.Item;
import net.minecraft.sound.SoundEvent;
public final class Registries {
    private Registries() {}
    public static final DefaultedRegistry<Block> BLOCK = null;
    public static final DefaultedRegistry<Item> ITEM = null;
    public static final DefaultedRegistry<EntityType<?>> ENTITY_TYPE = null;
    public static final Registry<Enchantment> ENCHANTMENT = null;
    public static final Registry<SoundEvent> SOUND_EVENT = null;
}
