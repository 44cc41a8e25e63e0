package net.minecraft.client.multiplayer;
public class ServerData {
    public ServerData(String name, String ip, Type type) {}
    public enum Type { LAN, REALM, OTHER }
}
