package com.quorsys.quorsocial;

import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import com.sun.net.httpserver.HttpExchange;
import com.sun.net.httpserver.HttpServer;
import java.io.IOException;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.CopyOnWriteArrayList;

/** A loopback stand-in for the friends service: canned answers per endpoint, every request recorded. */
final class FakeFriendsService implements AutoCloseable {
    record Request(String method, String path, String authorization, String contentType, String body) {}

    final List<Request> requests = new CopyOnWriteArrayList<>();
    /** Per endpoint (the path after /api/ without query): a queue of {status, body}; the last one repeats. */
    final Map<String, List<Object[]>> answers = new ConcurrentHashMap<>();
    /** Endpoints that accept the connection and never answer. */
    final List<String> silent = new CopyOnWriteArrayList<>();
    private final HttpServer server;

    FakeFriendsService() throws IOException {
        server = HttpServer.create(new InetSocketAddress(InetAddress.getLoopbackAddress(), 0), 0);
        server.createContext("/api/", this::handle);
        server.setExecutor(java.util.concurrent.Executors.newCachedThreadPool(r -> {
            Thread t = new Thread(r);
            t.setDaemon(true);
            return t;
        }));
        server.start();
    }

    String base() {
        return "http://127.0.0.1:" + server.getAddress().getPort() + "/api/";
    }

    void answer(String endpoint, int status, String body) {
        answers.computeIfAbsent(endpoint, k -> Collections.synchronizedList(new ArrayList<>())).add(new Object[] {status, body});
    }

    List<Request> to(String endpoint) {
        List<Request> out = new ArrayList<>();
        for (Request r : requests) if (r.path().startsWith("/api/" + endpoint)) out.add(r);
        return out;
    }

    static JsonObject json(Request r) {
        return JsonParser.parseString(r.body()).getAsJsonObject();
    }

    private void handle(HttpExchange ex) throws IOException {
        String body = new String(ex.getRequestBody().readAllBytes(), StandardCharsets.UTF_8);
        String path = ex.getRequestURI().toString();
        requests.add(new Request(ex.getRequestMethod(), path, ex.getRequestHeaders().getFirst("Authorization"),
                ex.getRequestHeaders().getFirst("Content-Type"), body));
        String endpoint = ex.getRequestURI().getPath().substring("/api/".length());
        if (silent.contains(endpoint)) return;  // keep the connection open, never answer
        List<Object[]> queue = answers.get(endpoint);
        Object[] a = queue == null || queue.isEmpty() ? new Object[] {404, "{\"error\":\"unknown\"}"}
                : queue.size() > 1 ? queue.remove(0) : queue.get(0);
        byte[] bytes = ((String) a[1]).getBytes(StandardCharsets.UTF_8);
        ex.sendResponseHeaders((Integer) a[0], bytes.length);
        try (OutputStream out = ex.getResponseBody()) {
            out.write(bytes);
        }
    }

    @Override
    public void close() {
        server.stop(0);
    }
}
