package net.minecraft.server.level;

import net.minecraft.core.particles.ParticleOptions;
import net.minecraft.server.MinecraftServer;
import net.minecraft.world.level.Level;
import net.minecraft.world.level.ServerLevelAccessor;
public class ServerLevel extends Level implements ServerLevelAccessor {
    ServerLevel() {}
    public MinecraftServer getServer() { throw null; }
    public <T extends ParticleOptions> int sendParticles(T type, double x, double y, double z, int count, double dx, double dy, double dz, double speed) { throw null; }
}
