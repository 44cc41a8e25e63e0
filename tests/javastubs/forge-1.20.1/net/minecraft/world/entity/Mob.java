package net.minecraft.world.entity;
import net.minecraft.world.item.ItemStack;

import net.minecraft.nbt.CompoundTag;
import net.minecraft.sounds.SoundEvent;
import net.minecraft.world.DifficultyInstance;
import net.minecraft.world.InteractionHand;
import net.minecraft.world.InteractionResult;
import net.minecraft.world.entity.ai.attributes.AttributeSupplier;
import net.minecraft.world.entity.ai.goal.GoalSelector;
import net.minecraft.world.entity.player.Player;
import net.minecraft.world.level.Level;
import net.minecraft.world.level.ServerLevelAccessor;

public abstract class Mob extends LivingEntity {
    protected final GoalSelector goalSelector = null;
    protected final GoalSelector targetSelector = null;
    protected Mob(EntityType<? extends Mob> type, Level level) { super(type, level); }
    protected void registerGoals() { throw null; }
    public static AttributeSupplier.Builder createMobAttributes() { throw null; }
    protected SoundEvent getAmbientSound() { throw null; }
    public SpawnGroupData finalizeSpawn(ServerLevelAccessor level, DifficultyInstance difficulty, MobSpawnType reason, SpawnGroupData spawnData, CompoundTag dataTag) { throw null; }
    public int getAmbientSoundInterval() { throw null; }
    public boolean requiresCustomPersistence() { throw null; }
    public boolean removeWhenFarAway(double distanceToClosestPlayer) { throw null; }
    protected InteractionResult mobInteract(Player player, InteractionHand hand) { throw null; }
    protected void defineSynchedData() { throw null; }
    public void readAdditionalSaveData(CompoundTag tag) { throw null; }
    public void addAdditionalSaveData(CompoundTag tag) { throw null; }
    public Iterable<ItemStack> getArmorSlots() { throw null; }
    public ItemStack getItemBySlot(EquipmentSlot slot) { throw null; }
    public void setItemSlot(EquipmentSlot slot, ItemStack stack) { throw null; }
    public HumanoidArm getMainArm() { throw null; }
}
