package com.quorsys.quorsocial.gui;

import com.quorsys.quorsocial.QuorApi;
import com.quorsys.quorsocial.QuorConfig;
import java.util.ArrayList;
import java.util.List;
import net.minecraft.client.gui.GuiGraphics;
import net.minecraft.client.gui.components.Button;
import net.minecraft.client.gui.components.EditBox;
import net.minecraft.client.gui.screens.ConnectScreen;
import net.minecraft.client.gui.screens.Screen;
import net.minecraft.client.multiplayer.ServerData;
import net.minecraft.client.multiplayer.resolver.ServerAddress;
import net.minecraft.network.chat.Component;
import net.minecraft.util.FormattedCharSequence;

/** Friends, requests, a one-to-one chat and quick-join buttons, opened by the mod's key. */
public class FriendsScreen extends Screen {
    static final int ROW = 22;
    static final int PANEL_BG = 0x99101018;
    static final int MUTED = 0xFFAAB2CE;
    static final int WHITE = 0xFFFFFFFF;

    private int left, top, leftW, rightX, rightW, bottom;
    private EditBox addBox, msgBox;
    private String addText = "", msgText = "";
    private String selectedUuid;
    private String selectedName = "";
    private long selectedConv = -1;
    private int scrollMsg;
    private long lastSig = -1;
    private long lastReadSent = -1;
    private final List<String> reqNames = new ArrayList<>();
    private int reqStartY;

    public FriendsScreen() {
        super(Component.literal("QuorSocial"));
    }

    private int serverRows() {
        return Math.min(QuorConfig.servers().size(), 4);
    }

    @Override
    protected void init() {
        left = 16;
        top = 30;
        leftW = 210;
        rightX = left + leftW + 14;
        rightW = width - rightX - 16;
        bottom = height - 16;
        reqNames.clear();
        selectedConv = conversationOfSelection();
        int y = top + 4;

        addBox = new EditBox(font, left + 6, y, leftW - 52, 18, Component.literal("Name"));
        addBox.setHint(Component.literal("Spielername"));
        addBox.setMaxLength(32);
        addBox.setValue(addText);
        addRenderableWidget(addBox);
        addRenderableWidget(Button.builder(Component.literal("+"), b -> doAdd()).bounds(left + leftW - 42, y - 1, 36, 20).build());
        y += 28;

        List<QuorApi.Friend> requests = QuorApi.incoming;
        reqStartY = y;
        int rows = Math.min(requests.size(), 4);
        for (int i = 0; i < rows; i++) {
            QuorApi.Friend req = requests.get(i);
            addRenderableWidget(Button.builder(Component.literal("\u00a7a\u2714"), b -> respond(req.uuid(), "accept"))
                    .bounds(left + leftW - 52, y - 1, 22, 20).build());
            addRenderableWidget(Button.builder(Component.literal("\u00a7c\u2715"), b -> respond(req.uuid(), "decline"))
                    .bounds(left + leftW - 28, y - 1, 22, 20).build());
            reqNames.add(req.name());
            y += ROW;
        }
        if (rows > 0) y += 6;

        int serverBlock = serverRows() * ROW + 24;
        for (QuorApi.Friend f : QuorApi.friends) {
            if (y + 20 > bottom - serverBlock - 6) break;
            String label = f.online() ? "\u00a7a\u25cf \u00a7f" + f.name() : "\u00a77\u25cf \u00a77" + f.name();
            addRenderableWidget(Button.builder(Component.literal(label), b -> select(f)).bounds(left + 6, y, leftW - 12, 20).build());
            y += ROW;
        }

        List<QuorConfig.Server> servers = QuorConfig.servers();
        int sy = bottom - serverRows() * ROW;
        for (int i = 0; i < serverRows(); i++) {
            QuorConfig.Server s = servers.get(i);
            addRenderableWidget(Button.builder(Component.literal("\u25b6 " + s.name()), b -> joinServer(s))
                    .bounds(left + 6, sy + i * ROW, leftW - 12, 20).build());
        }

        msgBox = new EditBox(font, rightX, bottom - 26, rightW - 60, 20, Component.literal("Nachricht"));
        msgBox.setHint(Component.literal(selectedUuid == null ? "Waehle einen Freund" : "Nachricht an " + selectedName));
        msgBox.setMaxLength(500);
        msgBox.setValue(msgText);
        addRenderableWidget(msgBox);
        addRenderableWidget(Button.builder(Component.literal("Senden"), b -> doSend()).bounds(rightX + rightW - 56, bottom - 27, 56, 22).build());
        addRenderableWidget(Button.builder(Component.literal("Schliessen"), b -> onClose()).bounds(width - 96, 6, 88, 20).build());
    }

    private long conversationOfSelection() {
        if (selectedUuid == null) return -1;
        Long conv = QuorApi.convIdByUuid.get(selectedUuid);
        return conv == null ? -1 : conv;
    }

    @Override
    public void renderBackground(GuiGraphics g, int mouseX, int mouseY, float partialTick) {
        super.renderBackground(g, mouseX, mouseY, partialTick);
        g.fill(left, top, left + leftW, bottom, PANEL_BG);
        g.fill(rightX, top, rightX + rightW, bottom - 32, PANEL_BG);
    }

    @Override
    public void render(GuiGraphics g, int mouseX, int mouseY, float partialTick) {
        super.render(g, mouseX, mouseY, partialTick);
        selectedConv = conversationOfSelection();
        g.drawString(font, "\u00a7bQuorSocial \u00a77\u2014 Freunde & Chat", left, 12, WHITE);
        if (!reqNames.isEmpty()) {
            g.drawString(font, "\u00a7eAnfragen", left + 6, reqStartY - 12, MUTED);
            for (int i = 0; i < reqNames.size(); i++)
                g.drawString(font, font.plainSubstrByWidth(reqNames.get(i), leftW - 60), left + 6, reqStartY + i * ROW + 6, WHITE);
        }
        g.drawString(font, "\u00a77Server", left + 6, bottom - serverRows() * ROW - 12, MUTED);
        if (!QuorApi.authed) {
            String error = QuorApi.authError;
            g.drawString(font, "\u00a7cNicht angemeldet", rightX + 6, top + 8, WHITE);
            g.drawString(font, "\u00a77" + (error != null ? error : "Verbinde ..."), rightX + 6, top + 24, MUTED);
            g.drawString(font, "\u00a77Chat braucht ein Microsoft-Konto.", rightX + 6, top + 40, MUTED);
            return;
        }
        g.drawString(font, selectedUuid == null ? "\u00a77Waehle links einen Freund" : "\u00a7f" + selectedName, rightX + 6, top + 6, WHITE);
        if (selectedConv > 0) {
            drawMessages(g);
            markReadIfNeeded();
        } else if (selectedUuid != null) {
            g.drawString(font, "\u00a77Noch keine Nachrichten. Schreib etwas!", rightX + 6, top + 28, MUTED);
        }
    }

    private void drawMessages(GuiGraphics g) {
        List<QuorApi.Msg> list = QuorApi.messages.get(selectedConv);
        if (list == null) return;
        List<QuorApi.Msg> copy;
        synchronized (list) {
            copy = new ArrayList<>(list);
        }
        int areaTop = top + 24, areaBottom = bottom - 36, areaW = rightW - 12;
        List<FormattedCharSequence> lines = new ArrayList<>();
        for (QuorApi.Msg m : copy) {
            String who = m.mine() ? "\u00a7bDu" : "\u00a7a" + m.senderName();
            lines.addAll(font.split(Component.literal(who + "\u00a77: \u00a7f" + m.body()), areaW));
        }
        int lh = font.lineHeight + 2;
        int rows = Math.max(1, (areaBottom - areaTop) / lh);
        int maxScroll = Math.max(0, lines.size() - rows);
        scrollMsg = Math.max(0, Math.min(scrollMsg, maxScroll));
        int y = areaTop;
        for (int i = Math.max(0, lines.size() - rows - scrollMsg); i < lines.size() && y <= areaBottom - lh + 2; i++) {
            g.drawString(font, lines.get(i), rightX + 6, y, WHITE);
            y += lh;
        }
    }

    private void markReadIfNeeded() {
        List<QuorApi.Msg> list = QuorApi.messages.get(selectedConv);
        if (list == null) return;
        long last;
        synchronized (list) {
            if (list.isEmpty()) return;
            last = list.get(list.size() - 1).id();
        }
        if (last > lastReadSent) {
            lastReadSent = last;
            long conv = selectedConv;
            QuorApi.async(() -> QuorApi.markRead(conv, last));
        }
    }

    /** Rebuilds the widgets when the friends, requests, sign-in or conversation changed. */
    public void onData() {
        if (minecraft == null || minecraft.screen != this) return;
        long sig = QuorApi.friends.size() * 100000L + QuorApi.incoming.size() * 1000L + (QuorApi.authed ? 7 : 0)
                + (selectedConv > 0 ? 1 : 0);
        if (sig != lastSig) {
            lastSig = sig;
            forceRebuild();
        }
    }

    public boolean isViewing(long convId) {
        return selectedConv > 0 && selectedConv == convId;
    }

    private void forceRebuild() {
        if (addBox != null) addText = addBox.getValue();
        if (msgBox != null) msgText = msgBox.getValue();
        rebuildWidgets();
    }

    private void doAdd() {
        String name = addBox.getValue().trim();
        if (name.isEmpty()) return;
        addBox.setValue("");
        addText = "";
        QuorApi.async(() -> {
            QuorApi.addFriend(name);
            QuorApi.refreshFriends();
            minecraft.execute(this::forceRebuild);
        });
    }

    private void respond(String uuid, String action) {
        QuorApi.async(() -> {
            QuorApi.respond(uuid, action);
            QuorApi.refreshFriends();
            minecraft.execute(this::forceRebuild);
        });
    }

    private void select(QuorApi.Friend f) {
        selectedUuid = f.uuid();
        selectedName = f.name();
        scrollMsg = 0;
        lastReadSent = -1;
        forceRebuild();
    }

    private void doSend() {
        if (selectedUuid == null) return;
        String text = msgBox.getValue().trim();
        if (text.isEmpty()) return;
        msgBox.setValue("");
        msgText = "";
        String to = selectedUuid;
        QuorApi.async(() -> {
            QuorApi.send(to, text);
            QuorApi.poll();
            minecraft.execute(this::onData);
        });
    }

    private void joinServer(QuorConfig.Server s) {
        ServerData data = new ServerData(s.name(), s.address(), ServerData.Type.OTHER);
        ConnectScreen.startConnecting(this, minecraft, ServerAddress.parseString(s.address()), data, false, null);
    }

    @Override
    public boolean keyPressed(int keyCode, int scanCode, int modifiers) {
        if (keyCode == 257 || keyCode == 335) {
            if (msgBox != null && msgBox.isFocused()) {
                doSend();
                return true;
            }
            if (addBox != null && addBox.isFocused()) {
                doAdd();
                return true;
            }
        }
        return super.keyPressed(keyCode, scanCode, modifiers);
    }

    @Override
    public boolean mouseScrolled(double mouseX, double mouseY, double scrollX, double scrollY) {
        if (mouseX >= rightX) {
            scrollMsg = Math.max(0, scrollMsg + (int) Math.signum(scrollY));
            return true;
        }
        return super.mouseScrolled(mouseX, mouseY, scrollX, scrollY);
    }

    @Override
    public boolean isPauseScreen() {
        return false;
    }
}
