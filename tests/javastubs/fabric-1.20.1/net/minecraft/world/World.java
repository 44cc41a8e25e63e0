package net.minecraft.world;

import net.minecraft.world.explosion.Explosion;
import net.minecraft.entity.Entity;
import net.minecraft.entity.player.PlayerEntity;
import net.minecraft.sound.SoundCategory;
import net.minecraft.sound.SoundEvent;
import net.minecraft.util.math.BlockPos;
public abstract class World {
    public final boolean isClient = false;
    public void playSound(PlayerEntity except, BlockPos pos, SoundEvent sound, SoundCategory category, float volume, float pitch) { throw null; }
    public boolean spawnEntity(Entity entity) { throw null; }
    public Explosion createExplosion(Entity entity, double x, double y, double z, float power, World.ExplosionSourceType source) { throw null; }
    public enum ExplosionSourceType { NONE, BLOCK, MOB, TNT }
}
