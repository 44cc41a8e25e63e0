package net.minecraft.world.entity.player;

import net.minecraft.world.entity.EntityType;
import net.minecraft.world.entity.LivingEntity;
import net.minecraft.world.level.Level;
import net.minecraft.world.MenuProvider;
public abstract class Player extends LivingEntity {
    protected Player(EntityType<? extends Player> type, Level level) { super(type, level); }
    public Inventory getInventory() { throw null; }
    public java.util.OptionalInt openMenu(MenuProvider provider) { throw null; }
    public void giveExperiencePoints(int amount) { throw null; }
}
