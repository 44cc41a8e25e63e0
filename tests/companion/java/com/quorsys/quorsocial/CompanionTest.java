package com.quorsys.quorsocial;

import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.Objects;

/**
 * Tests of the mod's service client, chat text and quick-join list, run as a plain Java program
 * by CTest (no game needed: only the game-free parts of the mod are exercised).
 */
public final class CompanionTest {
    private static int failures;
    private static int passed;

    public static void main(String[] args) throws Exception {
        String only = args.length > 0 ? args[0] : "";
        run(only, "signInNeedsAToken", CompanionTest::signInNeedsAToken);
        run(only, "signInAndAuthorisation", CompanionTest::signInAndAuthorisation);
        run(only, "signInFailureTexts", CompanionTest::signInFailureTexts);
        run(only, "pollMergesAndStrips", CompanionTest::pollMergesAndStrips);
        run(only, "pollWithoutOkChangesNothing", CompanionTest::pollWithoutOkChangesNothing);
        run(only, "friendsRefresh", CompanionTest::friendsRefresh);
        run(only, "addFriendAnswers", CompanionTest::addFriendAnswers);
        run(only, "rejectedSessionRenewsOnce", CompanionTest::rejectedSessionRenewsOnce);
        run(only, "silentServiceTimesOut", CompanionTest::silentServiceTimesOut);
        run(only, "formattingCodes", CompanionTest::formattingCodes);
        run(only, "quickJoinList", CompanionTest::quickJoinList);
        System.out.println(passed + " passed, " + failures + " failed");
        System.exit(failures == 0 ? 0 : 1);
    }

    interface Case { void run() throws Exception; }

    private static void run(String only, String name, Case c) {
        if (!only.isEmpty() && !only.equals(name)) return;
        reset();
        try {
            c.run();
            passed++;
            System.out.println("ok   " + name);
        } catch (Throwable t) {
            failures++;
            System.out.println("FAIL " + name + ": " + t);
            t.printStackTrace(System.out);
        }
    }

    private static void reset() {
        QuorApi.session = null;
        QuorApi.authed = false;
        QuorApi.authError = null;
        QuorApi.friends = List.of();
        QuorApi.incoming = List.of();
        QuorApi.messages.clear();
        QuorApi.convIdByUuid.clear();
        QuorApi.cursor = 0;
        QuorApi.renewedAfterRejection = false;
        QuorApi.blockedAfterRejection = false;
        QuorApi.rejectionNoticePending = false;
    }

    static void check(boolean ok, String what) {
        if (!ok) throw new AssertionError(what);
    }

    static void eq(Object want, Object got, String what) {
        if (!Objects.equals(want, got)) throw new AssertionError(what + ": want <" + want + "> got <" + got + ">");
    }

    static final String[] PLAYER = {"mc-token", "0b3a5e0e-1111-2222-3333-444455556666", "Alex"};

    static FakeFriendsService service() throws Exception {
        FakeFriendsService s = new FakeFriendsService();
        QuorApi.base = s.base();
        return s;
    }

    static void signIn(FakeFriendsService s) {
        s.answer("auth.php", 200, "{\"token\":\"sess-1\"}");
        check(QuorApi.ensureAuth(PLAYER), "sign-in");
    }

    static void signInNeedsAToken() throws Exception {
        try (FakeFriendsService s = service()) {
            for (String[] who : new String[][] {null, {"", PLAYER[1], "Alex"}, {null, PLAYER[1], "Alex"}, {"t", "", "Alex"}}) {
                check(!QuorApi.ensureAuth(who), "no sign-in without token and id");
                eq("Kein Konto", QuorApi.authError, "error text");
            }
            eq(0, s.requests.size(), "no request reaches the service");
        }
    }

    static void signInAndAuthorisation() throws Exception {
        try (FakeFriendsService s = service()) {
            signIn(s);
            FakeFriendsService.Request auth = s.to("auth.php").get(0);
            eq("POST", auth.method(), "auth method");
            eq(null, auth.authorization(), "auth carries no Authorization");
            eq("application/json", auth.contentType(), "auth content type");
            var body = FakeFriendsService.json(auth);
            eq("mc-token", body.get("mc_token").getAsString(), "mc_token");
            eq(PLAYER[1], body.get("uuid").getAsString(), "uuid");
            eq("Alex", body.get("name").getAsString(), "name");
            eq(null, QuorApi.authError, "error cleared");
            check(QuorApi.ensureAuth(PLAYER), "second call answers at once");
            eq(1, s.to("auth.php").size(), "signed in once per game run");

            s.answer("friends.php", 200, "{\"friends\":[]}");
            QuorApi.refreshFriends();
            QuorApi.markRead(7, 42);
            eq("Bearer sess-1", s.to("friends.php").get(0).authorization(), "GET carries the session");
            FakeFriendsService.Request read = s.to("read.php").get(0);
            eq("Bearer sess-1", read.authorization(), "POST carries the session");
            eq("{\"conv_id\":7,\"last_id\":42}", read.body(), "read body");
        }
    }

    static void signInFailureTexts() throws Exception {
        String[][] table = {
            {"200", "{\"error\":\"mc token invalid\"}", "mc token invalid"},
            {"403", "{\"ok\":false}", "Login fehlgeschlagen (Microsoft-Konto noetig)"},
            {"500", "<html>oops</html>", "Login fehlgeschlagen (Microsoft-Konto noetig)"},
        };
        for (String[] row : table) {
            reset();
            try (FakeFriendsService s = service()) {
                s.answer("auth.php", Integer.parseInt(row[0]), row[1]);
                check(!QuorApi.ensureAuth(PLAYER), "refused: " + row[1]);
                eq(row[2], QuorApi.authError, "text for " + row[1]);
                check(!QuorApi.authed && QuorApi.session == null, "not signed in");
            }
        }
    }

    static String msg(long id, long conv, String sender, String name, String body, boolean mine) {
        return String.format("{\"id\":%d,\"conv_id\":%d,\"sender_uuid\":\"%s\",\"sender_name\":\"%s\",\"body\":\"%s\",\"mine\":%b}",
                id, conv, sender, name, body, mine);
    }

    static void pollMergesAndStrips() throws Exception {
        try (FakeFriendsService s = service()) {
            signIn(s);
            StringBuilder first = new StringBuilder("{\"ok\":true,\"cursor\":9,\"pending_in\":0,\"conversations\":["
                    + "{\"id\":5,\"other\":{\"uuid\":\"u-bob\"},\"last_id\":7,\"last_read_id\":0},"
                    + "{\"id\":6,\"other\":{\"uuid\":\"\"}},{\"id\":8}],\"messages\":[");
            for (int i = 1; i <= 7; i++) {
                if (i > 1) first.append(',');
                first.append(msg(i, 5, i == 3 ? "me" : "u-bob", "\u00a7cBob", "hi \u00a7kthere " + i, i == 3));
            }
            first.append("]}");
            s.answer("poll.php", 200, first.toString());
            // The second answer repeats message 7 (among the last five: dropped) and message 1 (older: appended again).
            s.answer("poll.php", 200, "{\"ok\":true,\"cursor\":11,\"conversations\":[],\"messages\":["
                    + msg(7, 5, "u-bob", "Bob", "again", false) + "," + msg(1, 5, "u-bob", "Bob", "old", false) + "]}");

            List<QuorApi.Msg> fresh = QuorApi.poll();
            eq("/api/poll.php?since=0", s.to("poll.php").get(0).path(), "first poll from cursor 0");
            eq(6, fresh.size(), "new foreign messages (own one left out)");
            eq("Bob", fresh.get(0).senderName(), "formatting stripped from the name");
            eq("hi there 1", fresh.get(0).body(), "formatting stripped from the body");
            eq(9L, QuorApi.cursor, "cursor taken");
            eq(5L, QuorApi.convIdByUuid.get("u-bob"), "conversation mapped by the other uuid");
            eq(1, QuorApi.convIdByUuid.size(), "entries without a usable other are skipped");

            fresh = QuorApi.poll();
            eq("/api/poll.php?since=9", s.to("poll.php").get(1).path(), "second poll sends the cursor");
            eq(1, fresh.size(), "only the older repeat is new");
            eq("old", fresh.get(0).body(), "older repeat appended again");
            eq(8, QuorApi.messages.get(5L).size(), "store size");
            eq(11L, QuorApi.cursor, "cursor advanced");
            eq("\u00a7a[Freunde] \u00a7fBob\u00a77: \u00a7fold", QuorPoller.chatLine(fresh.get(0)), "chat line");
        }
    }

    static void pollWithoutOkChangesNothing() throws Exception {
        try (FakeFriendsService s = service()) {
            signIn(s);
            QuorApi.cursor = 4;
            s.answer("poll.php", 200, "{\"cursor\":99,\"messages\":[" + msg(1, 5, "u", "B", "x", false) + "]}");
            eq(0, QuorApi.poll().size(), "no messages");
            eq(4L, QuorApi.cursor, "cursor kept");
            check(QuorApi.messages.isEmpty(), "store unchanged");
        }
    }

    static void friendsRefresh() throws Exception {
        try (FakeFriendsService s = service()) {
            signIn(s);
            s.answer("friends.php", 200, "{\"friends\":[{\"uuid\":\"a\",\"name\":\"\u00a7lAnn\",\"online\":true},{\"uuid\":\"b\"}],"
                    + "\"incoming\":[{\"uuid\":\"c\",\"name\":\"Cid\"}]}");
            s.answer("friends.php", 200, "{\"incoming\":[]}");
            s.answer("friends.php", 200, "{\"friends\":[]}");
            QuorApi.refreshFriends();
            eq(List.of(new QuorApi.Friend("a", "Ann", true), new QuorApi.Friend("b", "?", false)), QuorApi.friends, "friends");
            eq(List.of(new QuorApi.Friend("c", "Cid", false)), QuorApi.incoming, "incoming");
            QuorApi.refreshFriends();
            eq(2, QuorApi.friends.size(), "an answer without friends changes nothing");
            QuorApi.refreshFriends();
            check(QuorApi.friends.isEmpty() && QuorApi.incoming.isEmpty(), "missing incoming counts as empty");
        }
    }

    static void addFriendAnswers() throws Exception {
        try (FakeFriendsService s = service()) {
            signIn(s);
            s.answer("friend_add.php", 200, "{\"error\":\"Spieler nicht gefunden\"}");
            s.answer("friend_add.php", 200, "{\"state\":\"requested\"}");
            s.answer("friend_add.php", 200, "{}");
            s.answer("friend_add.php", 200, "not json");
            eq("Spieler nicht gefunden", QuorApi.addFriend("Zed"), "error");
            eq("requested", QuorApi.addFriend("Zed"), "state");
            eq("ok", QuorApi.addFriend("Zed"), "neither");
            eq("Netzwerkfehler", QuorApi.addFriend("Zed"), "no answer");
            eq("{\"name\":\"Zed\"}", s.to("friend_add.php").get(0).body(), "body");
        }
    }

    static void rejectedSessionRenewsOnce() throws Exception {
        try (FakeFriendsService s = service()) {
            s.answer("auth.php", 200, "{\"token\":\"sess-1\"}");
            s.answer("auth.php", 200, "{\"token\":\"sess-2\"}");
            check(QuorApi.ensureAuth(PLAYER), "signed in");
            s.answer("poll.php", 401, "{\"error\":\"session expired\"}");
            QuorApi.poll();
            check(!QuorApi.authed, "a rejected session is dropped");
            check(QuorApi.ensureAuth(PLAYER), "signed in again once");
            eq("sess-2", QuorApi.session, "fresh session");
            check(!QuorApi.rejectionNoticePending, "no notice after the first renewal");
            QuorApi.poll();
            check(!QuorApi.authed, "second rejection");
            check(!QuorApi.ensureAuth(PLAYER), "no endless renewal");
            check(QuorApi.rejectionNoticePending, "the player is told");
            eq(2, s.to("auth.php").size(), "exactly one renewal");
        }
    }

    static void silentServiceTimesOut() throws Exception {
        try (FakeFriendsService s = service()) {
            signIn(s);
            s.silent.add("poll.php");
            long start = System.nanoTime();
            eq(0, QuorApi.poll().size(), "an unanswered poll yields nothing");
            double seconds = (System.nanoTime() - start) / 1e9;
            check(seconds < 30, "the request ends by its time-out, took " + seconds + " s");
        }
    }

    static void formattingCodes() {
        String[][] table = {
            {"plain", "plain"}, {"\u00a7aGreen", "Green"}, {"a\u00a7", "a"}, {"\u00a7\u00a7x", "x"},
            {"\u00a7kmagic\u00a7r end", "magic end"}, {"", ""},
        };
        for (String[] row : table) eq(row[1], QuorApi.stripFormatting(row[0]), "strip " + row[0]);
    }

    static void quickJoinList() throws Exception {
        Path dir = Files.createTempDirectory("quorsocial");
        Path file = dir.resolve(QuorConfig.FILE_NAME);
        List<QuorConfig.Server> list = QuorConfig.load(dir);
        eq(List.of(QuorConfig.DEFAULT), list, "missing file gives the default");
        check(Files.exists(file), "missing file is written");
        eq(List.of(QuorConfig.DEFAULT), QuorConfig.load(dir), "written file reads back");

        Files.writeString(file, "[]");
        eq(List.of(QuorConfig.DEFAULT), QuorConfig.load(dir), "empty array: default in memory");
        eq("[]", Files.readString(file), "empty array not rewritten");

        Files.writeString(file, "[{\"name\":\"A\",\"address\":\"a.example:25565\"},{\"name\":\"B\"},{\"name\":\"C\",\"address\":\"c\"}]");
        eq(List.of(new QuorConfig.Server("A", "a.example:25565")), QuorConfig.load(dir), "entries before a bad one stay");

        Files.writeString(file, "{\"not\":\"an array\"}");
        eq(List.of(QuorConfig.DEFAULT), QuorConfig.load(dir), "non-array document");
        Files.writeString(file, "[{", StandardCharsets.UTF_8);
        eq(List.of(QuorConfig.DEFAULT), QuorConfig.load(dir), "invalid JSON");
    }
}
