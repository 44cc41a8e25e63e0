package net.minecraftforge.network;

import net.minecraft.core.BlockPos;
import net.minecraft.server.level.ServerPlayer;
import net.minecraft.world.MenuProvider;
public class NetworkHooks {
    public static void openScreen(ServerPlayer player, MenuProvider provider, BlockPos pos) { throw null; }
}
