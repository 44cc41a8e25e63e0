package net.neoforged.fml;

public abstract class ModContainer {
}
