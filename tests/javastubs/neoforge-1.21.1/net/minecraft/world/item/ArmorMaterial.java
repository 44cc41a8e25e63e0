package net.minecraft.world.item;

public record ArmorMaterial(int enchantmentValue) {
}
