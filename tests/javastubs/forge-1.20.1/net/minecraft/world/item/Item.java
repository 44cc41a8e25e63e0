package net.minecraft.world.item;

import java.util.List;
import net.minecraft.network.chat.Component;
import net.minecraft.world.InteractionHand;
import net.minecraft.world.InteractionResultHolder;
import net.minecraft.world.entity.LivingEntity;
import net.minecraft.world.entity.player.Player;
import net.minecraft.world.food.FoodProperties;
import net.minecraft.world.level.ItemLike;
import net.minecraft.world.level.Level;

public class Item implements ItemLike {
    public Item(Item.Properties properties) {}
    public Item asItem() { throw null; }
    public InteractionResultHolder<ItemStack> use(Level level, Player player, InteractionHand hand) { throw null; }
    public boolean isFoil(ItemStack stack) { throw null; }
    public void appendHoverText(ItemStack stack, Level level, List<Component> tooltip, TooltipFlag flag) { throw null; }
    public int getUseDuration(ItemStack stack) { throw null; }
    public UseAnim getUseAnimation(ItemStack stack) { throw null; }
    public boolean hurtEnemy(ItemStack stack, LivingEntity target, LivingEntity attacker) { throw null; }
    public static class Properties {
        public Properties() {}
        public Item.Properties food(FoodProperties food) { throw null; }
        public Item.Properties stacksTo(int maxStackSize) { throw null; }
        public Item.Properties defaultDurability(int maxDamage) { throw null; }
        public Item.Properties durability(int maxDamage) { throw null; }
        public Item.Properties craftRemainder(Item item) { throw null; }
        public Item.Properties rarity(Rarity rarity) { throw null; }
        public Item.Properties fireResistant() { throw null; }
        public Item.Properties setNoRepair() { throw null; }
    }
}
