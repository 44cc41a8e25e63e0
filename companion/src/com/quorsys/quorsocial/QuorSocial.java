package com.quorsys.quorsocial;

import com.mojang.blaze3d.platform.InputConstants;
import com.quorsys.quorsocial.gui.FriendsScreen;
import net.minecraft.client.KeyMapping;
import net.minecraft.client.Minecraft;
import net.neoforged.api.distmarker.Dist;
import net.neoforged.bus.api.IEventBus;
import net.neoforged.fml.common.Mod;
import net.neoforged.fml.event.lifecycle.FMLClientSetupEvent;
import net.neoforged.neoforge.client.event.ClientTickEvent;
import net.neoforged.neoforge.client.event.RegisterKeyMappingsEvent;
import net.neoforged.neoforge.common.NeoForge;

/** Friends and chat inside the game, connected to the launcher's friends service. */
@Mod(value = QuorSocial.MODID, dist = Dist.CLIENT)
public final class QuorSocial {
    public static final String MODID = "quorsocial";
    public static final KeyMapping OPEN_KEY =
            new KeyMapping("key.quorsocial.open", InputConstants.Type.KEYSYM, 79, "key.categories.quorsocial");

    public QuorSocial(IEventBus modBus) {
        modBus.addListener(this::onRegisterKeys);
        modBus.addListener(this::onClientSetup);
        NeoForge.EVENT_BUS.addListener(this::onClientTick);
    }

    private void onRegisterKeys(RegisterKeyMappingsEvent event) {
        event.register(OPEN_KEY);
    }

    private void onClientSetup(FMLClientSetupEvent event) {
        QuorPoller.start();
    }

    private void onClientTick(ClientTickEvent.Post event) {
        Minecraft mc = Minecraft.getInstance();
        while (OPEN_KEY.consumeClick()) {
            if (mc.screen == null) mc.setScreen(new FriendsScreen());
        }
    }
}
