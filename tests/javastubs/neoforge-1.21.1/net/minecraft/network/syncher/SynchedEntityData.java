package net.minecraft.network.syncher;

public class SynchedEntityData {
    private SynchedEntityData() {}
    public static class Builder {
        private Builder() {}
    }
}
