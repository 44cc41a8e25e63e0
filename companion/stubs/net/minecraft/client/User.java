package net.minecraft.client;
import java.util.UUID;
public class User {
    public String getAccessToken() { throw new UnsupportedOperationException("stub"); }
    public UUID getProfileId() { throw new UnsupportedOperationException("stub"); }
    public String getName() { throw new UnsupportedOperationException("stub"); }
}
