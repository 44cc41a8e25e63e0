package net.minecraft.world.item;

import java.util.List;
import net.minecraft.network.chat.Component;
import net.minecraft.world.InteractionHand;
import net.minecraft.world.InteractionResultHolder;
import net.minecraft.world.entity.LivingEntity;
import net.minecraft.world.entity.player.Player;
import net.minecraft.world.food.FoodProperties;
import net.minecraft.world.item.component.ItemAttributeModifiers;
import net.minecraft.world.level.ItemLike;
import net.minecraft.world.level.Level;
public class Item implements ItemLike {
    public Item(Item.Properties properties) {}
    public Item asItem() { throw null; }
    public boolean isFoil(ItemStack stack) { throw null; }
    public void appendHoverText(ItemStack stack, Item.TooltipContext context, List<Component> tooltip, TooltipFlag flag) { throw null; }
    public UseAnim getUseAnimation(ItemStack stack) { throw null; }
    public int getUseDuration(ItemStack stack, LivingEntity entity) { throw null; }
    public InteractionResultHolder<ItemStack> use(Level level, Player player, InteractionHand hand) { throw null; }
    public boolean hurtEnemy(ItemStack stack, LivingEntity target, LivingEntity attacker) { throw null; }
    public interface TooltipContext {
    }
    public static class Properties {
        public Properties() {}
        public Properties stacksTo(int n) { throw null; }
        public Properties rarity(Rarity r) { throw null; }
        public Properties durability(int d) { throw null; }
        public Properties fireResistant() { throw null; }
        public Properties food(FoodProperties food) { throw null; }
        public Properties attributes(ItemAttributeModifiers modifiers) { throw null; }
    }
}
