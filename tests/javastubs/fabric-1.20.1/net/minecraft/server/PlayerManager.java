package net.minecraft.server;

import java.util.List;
import net.minecraft.server.network.ServerPlayerEntity;
public abstract class PlayerManager {
    public List<ServerPlayerEntity> getPlayerList() { throw null; }
}
