package net.minecraft.server.world;

import net.minecraft.particle.ParticleEffect;
import net.minecraft.server.MinecraftServer;
import net.minecraft.world.World;
public class ServerWorld extends World {
    ServerWorld() {}
    public MinecraftServer getServer() { throw null; }
    public <T extends ParticleEffect> int spawnParticles(T particle, double x, double y, double z, int count, double dx, double dy, double dz, double speed) { throw null; }
}
