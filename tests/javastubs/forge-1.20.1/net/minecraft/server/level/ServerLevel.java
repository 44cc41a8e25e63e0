package net.minecraft.server.level;

import net.minecraft.core.particles.ParticleOptions;
import net.minecraft.server.MinecraftServer;
import net.minecraft.world.level.Level;
import net.minecraft.world.level.ServerLevelAccessor;

public class ServerLevel extends Level implements ServerLevelAccessor {
    private ServerLevel() {}
    public MinecraftServer getServer() { throw null; }
    public <T extends ParticleOptions> int sendParticles(T type, double posX, double posY, double posZ, int particleCount, double xOffset, double yOffset, double zOffset, double speed) { throw null; }
}
