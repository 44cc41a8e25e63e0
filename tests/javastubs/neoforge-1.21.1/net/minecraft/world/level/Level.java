package net.minecraft.world.level;

import net.minecraft.core.BlockPos;
import net.minecraft.sounds.SoundEvent;
import net.minecraft.sounds.SoundSource;
import net.minecraft.world.entity.Entity;
import net.minecraft.world.entity.player.Player;
import net.minecraft.world.level.block.entity.BlockEntity;
public abstract class Level implements LevelAccessor {
    public final boolean isClientSide = false;
    public BlockEntity getBlockEntity(BlockPos pos) { throw null; }
    public boolean addFreshEntity(Entity entity) { throw null; }
    public void playSound(Player player, BlockPos pos, SoundEvent sound, SoundSource source, float volume, float pitch) { throw null; }
    public Explosion explode(Entity source, double x, double y, double z, float radius, Level.ExplosionInteraction interaction) { throw null; }
    public enum ExplosionInteraction { NONE, BLOCK, MOB, TNT }
}
