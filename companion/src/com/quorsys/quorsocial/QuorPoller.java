package com.quorsys.quorsocial;

import com.quorsys.quorsocial.gui.FriendsScreen;
import java.util.List;
import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.TimeUnit;
import net.minecraft.client.Minecraft;
import net.minecraft.network.chat.Component;

/** Polls the service in the background and brings new messages into the game's chat. */
public final class QuorPoller {
    private static ScheduledExecutorService scheduler;
    private static int tick;

    private QuorPoller() {}

    public static synchronized void start() {
        if (scheduler != null) return;
        scheduler = Executors.newSingleThreadScheduledExecutor(r -> {
            Thread t = new Thread(r, "QuorSocial-Poller");
            t.setDaemon(true);
            return t;
        });
        scheduler.scheduleWithFixedDelay(QuorPoller::cycle, 4, 6, TimeUnit.SECONDS);
    }

    public static void cycle() {
        try {
            if (!QuorApi.ensureAuth()) {
                noticeRejection();
                return;
            }
            if (tick % 2 == 0) QuorApi.refreshFriends();
            List<QuorApi.Msg> fresh = QuorApi.poll();
            tick++;
            Minecraft mc = Minecraft.getInstance();
            mc.execute(() -> deliver(mc, fresh));
        } catch (Throwable t) {
            // One failed cycle must never stop the schedule; the next cycle simply tries again.
        }
    }

    private static void deliver(Minecraft mc, List<QuorApi.Msg> fresh) {
        FriendsScreen open = mc.screen instanceof FriendsScreen s ? s : null;
        if (!fresh.isEmpty() && mc.player != null) {
            for (QuorApi.Msg m : fresh) {
                if (open != null && open.isViewing(m.convId())) continue;
                mc.gui.getChat().addMessage(Component.literal(chatLine(m)));
            }
        }
        if (open != null) open.onData();
    }

    /** The chat line of a friend's message; names and bodies arrive without formatting codes. */
    static String chatLine(QuorApi.Msg m) {
        return "\u00a7a[Freunde] \u00a7f" + m.senderName() + "\u00a77: \u00a7f" + m.body();
    }

    private static void noticeRejection() {
        if (!QuorApi.rejectionNoticePending) return;
        QuorApi.rejectionNoticePending = false;
        Minecraft mc = Minecraft.getInstance();
        mc.execute(() -> {
            if (mc.player != null)
                mc.gui.getChat().addMessage(Component.literal(
                        "\u00a7a[Freunde] \u00a7cDer Chat-Dienst hat die Anmeldung abgelehnt. Starte das Spiel neu, um es erneut zu versuchen."));
        });
    }
}
