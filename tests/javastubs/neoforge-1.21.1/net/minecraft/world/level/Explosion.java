package net.minecraft.world.level;

public class Explosion {
    Explosion() {}
}
