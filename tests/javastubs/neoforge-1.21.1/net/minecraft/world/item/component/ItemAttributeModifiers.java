package net.minecraft.world.item.component;

public record ItemAttributeModifiers(boolean showInTooltip) {
}
