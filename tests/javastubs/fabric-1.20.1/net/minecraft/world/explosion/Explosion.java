package net.minecraft.world.explosion;

public class Explosion {
}
