package net.minecraft.client.model;

import net.minecraft.client.model.geom.ModelPart;
import net.minecraft.world.entity.monster.Zombie;
public class ZombieModel<T extends Zombie> extends PigModel<T> {
    public ZombieModel(ModelPart root) { super(root); }
}
