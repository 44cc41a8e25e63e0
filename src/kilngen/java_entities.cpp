// Entities in ModEntities: registrations, attributes, the entity classes with goals,
// sounds, drops and hooks, spawn eggs and renderers.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

#include "base/error.h"
#include "base/failure.h"
#include "base/fileio.h"
#include "base/json.h"
#include "kilngen/java.h"
#include "kilngen/java_util.h"
#include "kilngen/naming.h"
#include "kilngen/steps.h"
#include "kilngen/template.h"
#include "kilngen/text.h"
#include "util/text.h"

namespace quor::kilngen {

namespace embedded {
extern const std::string_view mob_sounds;  // shared/mob_sounds.json
}  // namespace embedded

using namespace jtext;

namespace {

const std::vector<const char*> kImports = {
    "net.minecraft.world.entity.EntityType",
    "net.minecraft.world.entity.MobCategory",
    "net.minecraft.world.entity.Mob",
    "net.minecraft.world.entity.ai.attributes.AttributeSupplier",
    "net.minecraft.world.entity.ai.attributes.Attributes",
    "net.minecraft.world.entity.PathfinderMob",
    "net.minecraft.world.level.Level",
    "net.minecraftforge.event.entity.EntityAttributeCreationEvent",
    "net.minecraftforge.client.event.EntityRenderersEvent",
    "net.minecraft.client.renderer.entity.MobRenderer",
    "net.minecraft.client.renderer.entity.EntityRenderer",
    "net.minecraft.client.renderer.entity.EntityRendererProvider",
    "net.minecraft.client.model.PigModel",
    "net.minecraft.client.model.CowModel",
    "net.minecraft.client.model.ChickenModel",
    "net.minecraft.client.model.SpiderModel",
    "net.minecraft.client.model.SkeletonModel",
    "net.minecraft.client.model.HumanoidModel",
    "net.minecraft.client.model.ZombieModel",
    "net.minecraft.client.model.SlimeModel",
    "net.minecraft.client.model.EntityModel",
    "net.minecraft.client.model.geom.ModelLayers",
    "net.minecraft.resources.ResourceLocation",
    "net.minecraft.client.renderer.MultiBufferSource",
    "net.minecraft.client.renderer.RenderType",
    "net.minecraft.client.renderer.texture.OverlayTexture",
    "com.mojang.blaze3d.vertex.PoseStack",
    "com.mojang.blaze3d.vertex.VertexConsumer",
    "com.mojang.math.Axis",
    "org.joml.Matrix4f",
    "org.joml.Matrix3f",
    "net.minecraft.client.model.geom.ModelPart",
    "net.minecraft.client.model.geom.ModelLayerLocation",
    "net.minecraft.client.model.geom.builders.MeshDefinition",
    "net.minecraft.client.model.geom.builders.PartDefinition",
    "net.minecraft.client.model.geom.builders.CubeListBuilder",
    "net.minecraft.client.model.geom.builders.CubeDeformation",
    "net.minecraft.client.model.geom.builders.LayerDefinition",
    "net.minecraft.client.model.geom.PartPose",
    "net.minecraft.world.item.ItemStack",
    "net.minecraft.world.damagesource.DamageSource",
    // None ends in "Entity", "Item" or "Block" after a name of its own, as the classes of the
    // mod's elements nested in the registers do: an entity "item" is ItemEntity, an item
    // "forge_spawn_egg" ForgeSpawnEggItem, so the spawn egg's class is written in full.
};

struct Stock {
  const char* type;
  const char* width;
  const char* height;
  const char* model;
  const char* layer;
  const char* shadow;
};
const Stock kStock[] = {
    {"pig", "0.9f", "0.9f", "PigModel", "PIG", "0.5f"},
    {"cow", "0.9f", "1.4f", "CowModel", "COW", "0.7f"},
    {"chicken", "0.4f", "0.7f", "ChickenModel", "CHICKEN", "0.3f"},
    {"spider", "1.4f", "0.9f", "SpiderModel", "SPIDER", "0.8f"},
    // The skeleton's and zombie's own models only take the game's skeletons and zombies; their
    // layers are humanoid meshes, which the humanoid model draws for any living entity.
    {"skeleton", "0.6f", "1.99f", "HumanoidModel", "SKELETON", "0.5f"},
    {"zombie", "0.6f", "1.95f", "HumanoidModel", "ZOMBIE", "0.5f"},
    {"slime", "1.0f", "1.0f", "SlimeModel", "SLIME", "0.5f"},
};

// Spawn-egg colour: "#" characters removed, up to 8 hex digits with an optional "+".
std::string egg_colour(const std::string& text, uint32_t def) {
  auto b = text.find_first_not_of('#');
  std::string hex = b == std::string::npos ? "" : text.substr(b);
  if (!hex.empty() && hex[0] == '+') hex.erase(0, 1);
  const uint64_t v = util::parse_hex_u32(hex).value_or(def);
  // Java has no unsigned int literal: a colour with its top bit set is written as a cast.
  return v > 0x7FFFFFFFu ? "(int) " + std::to_string(v) + "L" : std::to_string(v);
}

// The sound event of an entity sound: one of the mod's own ("custom:boom") when the mod
// declares it, else the game's sound of that name looked up in the registry (the names the
// studio offers, such as "entity.zombie.ambient", are registry names, not field names).
// Nothing for a name no sound can have.
std::optional<std::string> sound_ref(const std::string& s, const std::vector<SoundSource>& declared) {
  if (s.rfind("custom:", 0) == 0) {
    // Folded as the sounds' own names are, fallback included ("custom:" names the sound whose
    // name folds to nothing), so the reference finds what the exports find.
    const auto id = sanitize_identifier(s.substr(7), kSoundFallback);
    for (const auto& d : declared)
      if (d.id == id) return "ModSounds." + java_class_name(to_upper(id)) + ".get()";
    return std::nullopt;
  }
  auto colon = s.find(':');
  std::string ns = colon == std::string::npos ? "minecraft" : s.substr(0, colon);
  std::string path = colon == std::string::npos ? s : s.substr(colon + 1);
  if (!is_resource_location_part(ns) || !is_resource_location_part(path)) return std::nullopt;
  return "ForgeRegistries.SOUND_EVENTS.getValue(new ResourceLocation(" + lit(ns) + ", " + lit(path) + "))";
}

// The mobs whose sounds the studio's sound picker offers, with the sound slots each has in
// the game: shared/mob_sounds.json, which the page's sound catalogue reads too.
const std::map<std::string, std::vector<std::string>, std::less<>>& mob_sounds() {
  static const auto table = [] {
    std::map<std::string, std::vector<std::string>, std::less<>> t;
    for (const auto& m : parse_strict(embedded::mob_sounds))
      t[m.at("mob").get<std::string>()] = m.at("slots").get<std::vector<std::string>>();
    return t;
  }();
  return table;
}

// Whether the game has a sound as far as the studio can tell: a sound of one of the picker's
// mobs ("entity.creeper.ambient") only when that mob makes it; any other name is taken as
// the modder wrote it.
bool game_has_sound(std::string_view name) {
  if (name.starts_with("minecraft:")) name.remove_prefix(10);
  if (!name.starts_with("entity.")) return true;
  name.remove_prefix(7);
  const auto dot = name.find('.');
  if (dot == std::string_view::npos) return true;
  const auto mob = name.substr(0, dot), sound = name.substr(dot + 1);
  const auto word = [](std::string_view w) {
    return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; });
  };
  if (!word(mob) || !word(sound)) return true;
  const auto& table = mob_sounds();
  const auto m = table.find(mob);
  return m == table.end() || std::find(m->second.begin(), m->second.end(), sound) != m->second.end();
}

// A resource location's namespace: its path's characters without "/".
bool is_namespace(std::string_view s) { return is_resource_location_part(s) && s.find('/') == std::string_view::npos; }

constexpr std::string_view kGameItemField = "net.minecraft.world.item.Items.";
constexpr std::string_view kWheat = "net.minecraft.world.item.Items.WHEAT";

// An item a goal names, as Forge code. The studio stores an item id ("minecraft:wheat",
// "ruby_mod:glow_gem"; without a namespace the game's), older documents the game's field
// ("net.minecraft.world.item.Items.WHEAT"). An item of this mod is its field; any other is
// looked up by its id, which compiles whatever the game has. Nothing for a text that is
// neither.
std::optional<std::string> item_expression(std::string_view text, const Project& p) {
  std::string ns = "minecraft", path;
  if (text.starts_with(kGameItemField)) {
    path = util::lower_ascii(text.substr(kGameItemField.size()));
    if (!is_namespace(path) || path.find_first_of(".-") != std::string::npos) return std::nullopt;
  } else if (auto colon = text.find(':'); colon != std::string_view::npos) {
    // The mod's own item is its field, however the reference spells it.
    if (auto key = p.own_key(text))
      if (const auto* item = p.own_item(*key)) return own_item_field(*item) + ".get()";
    ns = text.substr(0, colon);
    path = text.substr(colon + 1);
  } else {
    path = std::string(text);
  }
  if (!is_namespace(ns) || !is_resource_location_part(path)) return std::nullopt;
  return "net.minecraftforge.registries.ForgeRegistries.ITEMS.getValue(new net.minecraft.resources.ResourceLocation(" +
         lit(ns) + ", " + lit(path) + "))";
}

// The goal lines of an entity. The studio compiles each chosen goal into `customGoals` with
// its parameters as typed; the tempt goal's item goes in as the item's id, which is no Java,
// so the generator writes the item's code in its place. An item that is no item at all
// stops the run, naming the entity.
std::string goal_code(const Project& p, const EntityDoc& e, const std::string& owner) {
  std::string code = e.custom_goals.code;
  for (const auto& g : e.ai_goals) {
    if (g.kind != "tempt") continue;
    std::string text;
    if (g.params.is_object())
      if (auto item = g.params.find("item"); item != g.params.end() && item->is_string())
        text = trim_as_page(item->get_ref<const std::string&>());
    if (text.empty()) text = kWheat;
    auto expr = item_expression(text, p);
    if (!expr)
      throw AppError::other("Failed to generate: " + owner + ": the tempt goal's item '" + text +
                            "' is no item id; choose an item such as minecraft:wheat");
    const std::string compiled = "Ingredient.of(" + text + ")";
    for (size_t at = code.find(compiled); at != std::string::npos; at = code.find(compiled, at + 1)) {
      code.replace(at, compiled.size(), "Ingredient.of(" + *expr + ")");
      at += expr->size();
    }
  }
  return code;
}

// A double argument: whole values beyond Java's int range need a decimal point to be a literal.
std::string double_literal(double v) {
  auto s = shortest_decimal(v);
  if (s.find('.') == std::string::npos && std::fabs(v) > 2147483647.0) s += ".0";
  return s;
}

// The entity class; each method is there only when the entity asks for it.
constexpr std::string_view kEntityClass = R"T(
    public static class {{cls}} extends {{base}} {
{{state_fields}}        public {{cls}}(EntityType<? extends {{base}}> type, Level level) {
            super(type, level);
        }
{{young}}{{tick}}        public static AttributeSupplier.Builder createAttributes() {
            return Mob.createMobAttributes()
                    .add(Attributes.MAX_HEALTH, {{health}})
                    .add(Attributes.MOVEMENT_SPEED, {{speed}})
                    .add(Attributes.ATTACK_DAMAGE, {{attack}})
                    .add(Attributes.ARMOR, {{armor}});
        }
{{drops}}{{sounds}}{{goals}}{{hooks}}{{custom_methods}}    }
)T";

// Following a parent takes an animal, and an animal must say what its young are: the
// entity's own kind.
constexpr std::string_view kAnimal = "net.minecraft.world.entity.animal.Animal";
constexpr std::string_view kYoung = R"T(        @Override
        public net.minecraft.world.entity.AgeableMob getBreedOffspring(net.minecraft.server.level.ServerLevel level, net.minecraft.world.entity.AgeableMob partner) {
            return (net.minecraft.world.entity.AgeableMob) this.getType().create(level);
        }
)T";

// The goal kinds of the studio's goal list whose goal takes only an animal.
bool needs_animal(const EntityDoc& e) {
  return std::any_of(e.ai_goals.begin(), e.ai_goals.end(), [](const GoalChoice& g) { return g.kind == "followParent"; });
}

constexpr std::string_view kStateField =
    R"T(        public final net.minecraft.world.entity.AnimationState {{state}}State = new net.minecraft.world.entity.AnimationState();
)T";

constexpr std::string_view kStartState = R"T(            if (this.level().isClientSide()) this.{{state}}State.startIfStopped(this.tickCount);
)T";

constexpr std::string_view kTick = R"T(        @Override
        public void tick() {
            super.tick();
{{before}}{{code}}{{after}}        }
)T";

constexpr std::string_view kDrops = R"T(        @Override
        protected void dropCustomDeathLoot(DamageSource source, int looting, boolean recentlyHit) {
            super.dropCustomDeathLoot(source, looting, recentlyHit);
{{lines}}        }
)T";

constexpr std::string_view kDrop =
    R"T(            ItemStack {{var}} = new ItemStack(ForgeRegistries.ITEMS.getValue(new ResourceLocation({{ns}}, {{path}})));
            if (!{{var}}.isEmpty()) this.spawnAtLocation({{var}});
)T";

constexpr std::string_view kSound = R"T(        @Override
        protected net.minecraft.sounds.SoundEvent {{signature}} { return {{ref}}; }
)T";

constexpr std::string_view kGoals = R"T(        @Override
        protected void registerGoals() {
{{hostile}}{{custom}}        }
)T";

constexpr std::string_view kHostileGoals = R"T(            this.goalSelector.addGoal(0, new net.minecraft.world.entity.ai.goal.FloatGoal(this));
            this.goalSelector.addGoal(2, new net.minecraft.world.entity.ai.goal.MeleeAttackGoal(this, 1.0, false));
            this.goalSelector.addGoal(7, new net.minecraft.world.entity.ai.goal.WaterAvoidingRandomStrollGoal(this, 1.0));
            this.goalSelector.addGoal(8, new net.minecraft.world.entity.ai.goal.LookAtPlayerGoal(this, net.minecraft.world.entity.player.Player.class, 8.0f));
            this.targetSelector.addGoal(1, new net.minecraft.world.entity.ai.goal.target.NearestAttackableTargetGoal<>(this, net.minecraft.world.entity.player.Player.class, true));
)T";

constexpr std::string_view kHurt = R"T(        @Override
        public boolean hurt(DamageSource source, float amount) {
{{code}}
{{after}}        }
)T";

constexpr std::string_view kHurtGoesOn = R"T(            return super.hurt(source, amount);
)T";

constexpr std::string_view kSpawn = R"T(        @Override
        public net.minecraft.world.entity.SpawnGroupData finalizeSpawn(net.minecraft.world.level.ServerLevelAccessor level, net.minecraft.world.DifficultyInstance difficulty, net.minecraft.world.entity.MobSpawnType reason, net.minecraft.world.entity.SpawnGroupData spawnData, net.minecraft.nbt.CompoundTag dataTag) {
            net.minecraft.world.entity.SpawnGroupData result = super.finalizeSpawn(level, difficulty, reason, spawnData, dataTag);
{{code}}
{{after}}        }
)T";

constexpr std::string_view kSpawnGoesOn = R"T(            return result;
)T";

constexpr std::string_view kDie = R"T(        @Override
        public void die(DamageSource source) {
{{code}}
{{after}}        }
)T";

constexpr std::string_view kDieGoesOn = R"T(            super.die(source);
)T";

std::string drop_lines(const Project& p, const EntityDoc& e) {
  std::string lines;
  int k = 0;
  for (const auto& typed : e.drops) {
    if (typed.empty()) continue;
    const std::string t = p.item_ref(typed);
    auto colon = t.find(':');
    std::string ns = colon == std::string::npos ? "minecraft" : t.substr(0, colon);
    std::string path = colon == std::string::npos ? t : t.substr(colon + 1);
    if (auto second = path.find(':'); second != std::string::npos) path.erase(second);
    lines += fill(kDrop, {{"var", "drop" + std::to_string(k++)}, {"ns", lit(ns)}, {"path", lit(path)}});
  }
  return lines.empty() ? "" : fill(kDrops, {{"lines", lines}});
}

std::string sound_methods(const EntityDoc& e, const std::vector<SoundSource>& declared, const std::string& owner) {
  const std::tuple<const std::string*, const char*, const char*> kinds[] = {{&e.sounds.ambient, "getAmbientSound()",
                                                                             "ambient"},
                                                                            {&e.sounds.hurt,
                                                                             "getHurtSound(DamageSource src)", "hurt"},
                                                                            {&e.sounds.death, "getDeathSound()", "death"}};
  std::string s;
  for (const auto& [typed, signature, slot] : kinds) {
    // Blanks around a reference ("  custom:boom", typed or written by the assistant) are no
    // part of it: the exports read it trimmed too, so both play the same sound.
    const std::string name(trim_as_page(*typed));
    if (name.empty()) continue;
    const bool own = name.rfind("custom:", 0) == 0;
    auto ref = sound_ref(name, declared);
    // One of the mod's own sounds that the project does not have would be a field that is
    // not there; the modder chose it, so the run says which.
    if (!ref && own)
      throw AppError::other("Failed to generate: " + owner + ": its " + slot + " sound '" + name +
                            "' names a sound the project does not have; choose one of its sounds or one of the game's");
    // A mob sound the game lacks plays nothing; the picker never offers one, so say which.
    if (ref && !own && !game_has_sound(name))
      throw AppError::other("Failed to generate: " + owner + ": its " + slot + " sound '" + name +
                            "' is no sound of the game; choose one the sound picker offers");
    if (!ref) continue;  // no sound can have that name: the entity keeps the game's
    s += fill(kSound, {{"signature", signature}, {"ref", *ref}});
  }
  return s;
}

// A hook's statements, then the generated rest of the method unless the statements end
// the method themselves (the rest could never run: javac refuses it).
std::string hook(std::string_view tmpl, const Snippet& code, std::string_view goes_on) {
  return fill(tmpl, {{"code", indent_lines(code.code, 12)}, {"after", ends_abruptly(code.code) ? "" : goes_on}});
}

std::string hook_methods(const EntityDoc& e) {
  std::string s;
  if (!e.on_hurt.empty()) s += hook(kHurt, e.on_hurt, kHurtGoesOn);
  if (!e.on_spawn.empty()) s += hook(kSpawn, e.on_spawn, kSpawnGoesOn);
  if (!e.on_death.empty()) s += hook(kDie, e.on_death, kDieGoesOn);
  return s;
}

std::string entity_class(const Project& p, const EntityDoc& e, const std::string& cls, const std::vector<Anim>& anims,
                         const std::vector<SoundSource>& declared, JavaNames& names, const std::string& owner) {
  std::string state_fields, starts;
  for (const auto& a : anims)
    if (!a.walk) {
      names.field("class " + cls, a.state + "State", owner + " animation '" + a.name + "'");
      state_fields += fill(kStateField, {{"state", a.state}});
      starts += fill(kStartState, {{"state", a.state}});
    }
  std::string tick;
  if (!starts.empty() || !e.on_tick.empty()) {
    // The animations start after the hook's statements, or before them when those end the
    // method, so they still start.
    const bool ends = ends_abruptly(e.on_tick.code);
    tick = fill(kTick, {{"before", ends ? starts : ""},
                        {"code", e.on_tick.empty() ? "" : indent_lines(e.on_tick.code, 12) + "\n"},
                        {"after", ends ? "" : starts}});
  }
  std::string goals;
  if (e.hostile || !e.custom_goals.empty())
    goals = fill(kGoals,
                 {{"hostile", e.hostile ? kHostileGoals : ""}, {"custom", indent_lines_terminated(goal_code(p, e, owner))}});
  const auto& extra = e.custom_methods.code;
  const bool animal = needs_animal(e);
  return fill(kEntityClass, {{"cls", cls},
                             {"base", animal ? kAnimal : "PathfinderMob"},
                             {"state_fields", state_fields},
                             {"young", animal ? kYoung : ""},
                             {"tick", tick},
                             {"health", double_literal(e.health)},
                             {"speed", double_literal(e.speed)},
                             {"attack", double_literal(e.attack_damage)},
                             {"armor", double_literal(e.armor)},
                             {"drops", drop_lines(p, e)},
                             {"sounds", sound_methods(e, declared, owner)},
                             {"goals", goals},
                             {"hooks", hook_methods(e)},
                             {"custom_methods", extra.empty() ? "" : "\n" + indent_lines(extra, 8) + "\n"}});
}

// The two renderers every entity uses one of: a model with the entity's texture, or the
// texture as a flat sprite facing the camera.
constexpr std::string_view kRenderers = R"T(
    @SuppressWarnings("unchecked")
    public static class ModelEntityRenderer<T extends PathfinderMob> extends MobRenderer<T, EntityModel<T>> {
        private final ResourceLocation texture;
        public ModelEntityRenderer(EntityRendererProvider.Context context, EntityModel<T> model, float shadow, String name) {
            super(context, model, shadow);
            this.texture = new ResourceLocation("{{mod_id}}", "textures/entity/" + name + ".png");
        }
        @Override
        public ResourceLocation getTextureLocation(T entity) {
            return this.texture;
        }
    }

    public static class FlatEntityRenderer<T extends PathfinderMob> extends EntityRenderer<T> {
        private final ResourceLocation texture;
        public FlatEntityRenderer(EntityRendererProvider.Context context, String name) {
            super(context);
            this.texture = new ResourceLocation("{{mod_id}}", "textures/entity/" + name + ".png");
        }
        @Override
        public ResourceLocation getTextureLocation(T entity) {
            return this.texture;
        }
        @Override
        public void render(T entity, float yaw, float partialTicks, PoseStack poseStack, MultiBufferSource buffers, int packedLight) {
            poseStack.pushPose();
            poseStack.translate(0.0, 0.4, 0.0);
            poseStack.mulPose(this.entityRenderDispatcher.cameraOrientation());
            poseStack.mulPose(Axis.YP.rotationDegrees(180.0f));
            float s = 0.8f;
            VertexConsumer vc = buffers.getBuffer(RenderType.entityCutoutNoCull(this.texture));
            Matrix4f pose = poseStack.last().pose();
            Matrix3f normal = poseStack.last().normal();
            vc.vertex(pose, -s / 2, -s / 2, 0).color(255, 255, 255, 255).uv(0, 1).overlayCoords(OverlayTexture.NO_OVERLAY).uv2(packedLight).normal(normal, 0, 1, 0).endVertex();
            vc.vertex(pose, s / 2, -s / 2, 0).color(255, 255, 255, 255).uv(1, 1).overlayCoords(OverlayTexture.NO_OVERLAY).uv2(packedLight).normal(normal, 0, 1, 0).endVertex();
            vc.vertex(pose, s / 2, s / 2, 0).color(255, 255, 255, 255).uv(1, 0).overlayCoords(OverlayTexture.NO_OVERLAY).uv2(packedLight).normal(normal, 0, 1, 0).endVertex();
            vc.vertex(pose, -s / 2, s / 2, 0).color(255, 255, 255, 255).uv(0, 0).overlayCoords(OverlayTexture.NO_OVERLAY).uv2(packedLight).normal(normal, 0, 1, 0).endVertex();
            poseStack.popPose();
            super.render(entity, yaw, partialTicks, poseStack, buffers, packedLight);
        }
    }
)T";

// Attributes are registered where a dedicated server sees them; renderers and model layers
// name client classes, which a class a dedicated server loads must not, so they have a
// subscriber of their own on the client only.
constexpr std::string_view kEvents = R"T(
    @Mod.EventBusSubscriber({{bus}})
    public static class ModEvents {
        @SubscribeEvent
        public static void registerAttributes(EntityAttributeCreationEvent event) {
{{attributes}}        }
    }

    @Mod.EventBusSubscriber({{bus}}, value = net.minecraftforge.api.distmarker.Dist.CLIENT)
    public static class ClientModEvents {
        @SubscribeEvent
        public static void registerRenderers(EntityRenderersEvent.RegisterRenderers event) {
{{renderers}}        }
{{layers}}    }
)T";

constexpr std::string_view kLayers = R"T(        @SubscribeEvent
        public static void registerLayers(EntityRenderersEvent.RegisterLayerDefinitions event) {
{{lines}}        }
)T";

constexpr std::string_view kRegistration =
    R"T(    public static final RegistryObject<EntityType<{{cls}}>> {{upper}} = entities.register({{id}}, () -> EntityType.Builder.of({{cls}}::new, {{category}}).sized({{width}}, {{height}}).build({{id}}));
)T";

constexpr std::string_view kAttributes = R"T(            event.put(ModEntities.{{upper}}.get(), {{cls}}.createAttributes().build());
)T";

constexpr std::string_view kFlatRenderer =
    R"T(            event.registerEntityRenderer(ModEntities.{{upper}}.get(), ctx -> new FlatEntityRenderer<>(ctx, {{id}}));
)T";

constexpr std::string_view kStockRenderer =
    R"T(            event.registerEntityRenderer(ModEntities.{{upper}}.get(), ctx -> new ModelEntityRenderer<>(ctx, new {{model}}<>(ctx.bakeLayer(ModelLayers.{{layer}})), {{shadow}}, {{id}}));
)T";

constexpr std::string_view kModelRenderer = R"T(            event.registerEntityRenderer(ModEntities.{{upper}}.get(), ctx -> {
                ModelPart modelPart = ctx.bakeLayer({{model}}.LAYER_LOCATION);
                return new ModelEntityRenderer<>(ctx, new {{model}}(modelPart), 0.5f, {{id}});
            });
)T";

constexpr std::string_view kLayer = R"T(            event.registerLayerDefinition({{model}}.LAYER_LOCATION, {{model}}::createBodyLayer);
)T";

constexpr std::string_view kSpawnEgg =
    R"T(    public static final RegistryObject<Item> {{upper}}_SPAWN_EGG = items.register({{egg_id}}, () -> new net.minecraftforge.common.ForgeSpawnEggItem(() -> ModEntities.{{upper}}.get(), {{primary}}, {{secondary}}, new Item.Properties()));
)T";

// The hitbox: both explicit sides, else the boxes of a custom model, else the type's own.
std::pair<std::string, std::string> hitbox(const EntityDoc& e, const Stock* stock) {
  if (e.hitbox_width && e.hitbox_height) return {ff(*e.hitbox_width, 3), ff(*e.hitbox_height, 3)};
  if (e.model_type == "custom")
    if (auto ext = model_extent(e)) return {ff(ext->first, 3), ff(ext->second, 3)};
  if (stock) return {stock->width, stock->height};
  if (e.model_type == "flat") return {"0.8f", "0.8f"};
  if (e.model_type == "custom") return {"0.8f", "1.5f"};
  return {"1.0f", "1.0f"};
}

// The model of a custom entity: its override file, else its own text; nothing when that is
// not JSON (the flat sprite stands in).
std::optional<Json> custom_model(const Project& p, const EntityDoc& e, const std::string& id) {
  std::optional<std::string> text = e.custom_model_json;
  if (p.override_dir)
    if (auto over = base::read_file(*p.override_dir / "model_overrides" / (id + ".json"))) text = over;
  if (!text) return std::nullopt;
  return value_or_fallback<std::optional<Json>>("a model that is not JSON: the flat sprite stands in for it", std::nullopt,
                                                [&] { return std::optional<Json>(parse_strict(*text)); });
}

}  // namespace

const std::vector<const char*>& entity_imports() { return kImports; }

void java_entities(const Project& p, MainParts& m) {
  if (p.entities.empty()) return;
  for (const char* i : kImports) m.imports_extra += java_import(i);
  m.has_entities = true;
  std::string fields, attributes, renderers, layers, classes;
  const auto declared = collect_sounds(p, p.override_dir, nullptr);
  for (const auto& e : p.entities) {
    const auto id = sanitize_identifier(e.name.value_or("entity"), "entity");
    const auto cls = java_class_name(to_pascal_case(id)) + "Entity";
    const auto model_cls = cls + "Model";
    const auto upper = java_class_name(to_upper(id));
    const auto owner = element_owner("entity", e.name, id);
    m.names.field("class ModEntities", upper, owner);
    m.names.nested(cls, owner);
    const Stock* stock = nullptr;
    for (const auto& st : kStock)
      if (e.model_type == st.type) stock = &st;
    const auto [width, height] = hitbox(e, stock);
    fields += fill(kRegistration, {{"cls", cls},
                                   {"upper", upper},
                                   {"id", lit(id)},
                                   {"category", e.hostile ? "MobCategory.MONSTER" : "MobCategory.CREATURE"},
                                   {"width", width},
                                   {"height", height}});
    attributes += fill(kAttributes, {{"upper", upper}, {"cls", cls}});
    std::vector<Anim> anims;
    std::string model_text;
    std::optional<Json> model = e.model_type == "custom" ? custom_model(p, e, id) : std::nullopt;
    if (stock) {
      renderers += fill(
          kStockRenderer,
          {{"upper", upper}, {"model", stock->model}, {"layer", stock->layer}, {"shadow", stock->shadow}, {"id", lit(id)}});
    } else if (model) {
      m.names.nested(model_cls, owner + " (its model)");
      const auto bones = read_lenient<BoneModelDoc>(*model);
      model_text = bones.bones ? bone_model(p, bones, e, cls, model_cls, id, anims, m.names, owner)
                               : element_model(p, *model, cls, model_cls, id, m.names, owner);
      layers += fill(kLayer, {{"model", model_cls}});
      renderers += fill(kModelRenderer, {{"upper", upper}, {"model", model_cls}, {"id", lit(id)}});
    } else {
      renderers += fill(kFlatRenderer, {{"upper", upper}, {"id", lit(id)}});
    }
    classes += model_text;
    std::string override_text = e.full_java_override.code;
    if (override_text.empty() && p.override_dir)
      if (auto over = base::read_file(*p.override_dir / "entity_java_overrides" / (id + ".java"))) override_text = *over;
    classes += override_text.empty() ? entity_class(p, e, cls, anims, declared, m.names, owner) : "\n" + override_text + "\n";
    if (e.spawn_egg) {
      m.names.field("class ModItems", upper + "_SPAWN_EGG", owner + " (its spawn egg)");
      m.item_fields += fill(kSpawnEgg, {{"upper", upper},
                                        {"egg_id", lit(id + "_spawn_egg")},
                                        {"primary", egg_colour(e.egg_primary, 10494192)},
                                        {"secondary", egg_colour(e.egg_secondary, 3978097)}});
    }
    add_custom_imports(m.custom_imports, e.custom_imports.code);
  }
  m.entity_fields = fields;
  // ModEntities names the mod id as text: an entity's class nested in it may carry the main
  // class's name (an entity "golem" of the mod "golem_entity").
  m.entity_events = fill(kEvents, {{"bus", "modid = \"" + p.mod_id + "\", bus = Mod.EventBusSubscriber.Bus.MOD"},
                                   {"attributes", attributes},
                                   {"renderers", renderers},
                                   {"layers", layers.empty() ? "" : fill(kLayers, {{"lines", layers}})}});
  m.entity_classes = classes + fill(kRenderers, {{"mod_id", p.mod_id}});
}

}  // namespace quor::kilngen
