package net.minecraft.world.level;

public interface ServerLevelAccessor extends LevelAccessor {
}
