package net.minecraft.world.entity.player;

import net.minecraft.world.MenuProvider;
import net.minecraft.world.entity.EntityType;
import net.minecraft.world.entity.LivingEntity;
import net.minecraft.world.level.Level;

public abstract class Player extends LivingEntity {
    protected Player() { super((EntityType<? extends LivingEntity>) null, (Level) null); }
    public Inventory getInventory() { throw null; }
    public void giveExperiencePoints(int xpPoints) { throw null; }
    protected Player(EntityType<? extends Player> type, Level level) { super(type, level); }
    public java.util.OptionalInt openMenu(MenuProvider provider) { throw null; }
}
