package net.fabricmc.fabric.api.item.v1;

import net.minecraft.item.FoodComponent;
import net.minecraft.item.Item;
import net.minecraft.util.Rarity;
public class FabricItemSettings extends Item.Settings {
    public FabricItemSettings() {}
    public FabricItemSettings maxCount(int n) { throw null; }
    public FabricItemSettings rarity(Rarity r) { throw null; }
    public FabricItemSettings maxDamage(int d) { throw null; }
    public FabricItemSettings fireproof() { throw null; }
    public FabricItemSettings food(FoodComponent food) { throw null; }
}
