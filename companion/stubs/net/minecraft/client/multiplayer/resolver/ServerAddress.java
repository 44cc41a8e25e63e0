package net.minecraft.client.multiplayer.resolver;
public class ServerAddress {
    public static ServerAddress parseString(String address) { throw new UnsupportedOperationException("stub"); }
}
