package net.minecraftforge.api.distmarker;

public enum Dist {
    CLIENT, DEDICATED_SERVER
}
