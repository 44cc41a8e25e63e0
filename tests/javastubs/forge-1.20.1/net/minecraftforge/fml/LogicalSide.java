package net.minecraftforge.fml;

public enum LogicalSide {
    CLIENT, SERVER
}
