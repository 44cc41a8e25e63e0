package net.minecraft.item;

import java.util.List;
import net.minecraft.client.item.TooltipContext;
import net.minecraft.entity.LivingEntity;
import net.minecraft.entity.player.PlayerEntity;
import net.minecraft.text.Text;
import net.minecraft.util.Hand;
import net.minecraft.util.TypedActionResult;
import net.minecraft.world.World;
public class Item implements ItemConvertible {
    public Item(Item.Settings settings) {}
    public Item asItem() { throw null; }
    public boolean hasGlint(ItemStack stack) { throw null; }
    public void appendTooltip(ItemStack stack, World world, List<Text> tooltip, TooltipContext context) { throw null; }
    public TypedActionResult<ItemStack> use(World world, PlayerEntity user, Hand hand) { throw null; }
    public boolean postHit(ItemStack stack, LivingEntity target, LivingEntity attacker) { throw null; }
    public static class Settings {
        public Settings() {}
    }
}
