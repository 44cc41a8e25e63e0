// Entities in the main class: registrations, attributes, the entity classes with goals,
// sounds, drops and hooks, spawn eggs and renderers.
#include <algorithm>
#include <cmath>
#include <limits>

#include "base/failure.h"
#include "base/fileio.h"
#include "kilngen/java.h"
#include "kilngen/java_util.h"
#include "kilngen/naming.h"
#include "kilngen/steps.h"
#include "kilngen/text.h"

namespace quor::kilngen {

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
    "net.minecraftforge.common.ForgeSpawnEggItem",
    "net.minecraft.world.item.ItemStack",
    "net.minecraft.world.damagesource.DamageSource",
    "net.minecraft.world.entity.item.ItemEntity",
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
std::string egg_colour(const Json& entity, const char* key, uint32_t def) {
  auto text = text_or(entity, key, "");
  auto b = text.find_first_not_of('#');
  std::string hex = b == std::string::npos ? "" : text.substr(b);
  if (!hex.empty() && hex[0] == '+') hex.erase(0, 1);
  uint64_t v = 0;
  bool ok = !hex.empty() && hex.size() <= 8;
  for (char c : hex) {
    int d = (c >= '0' && c <= '9')   ? c - '0'
            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
            : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                     : -1;
    if (d < 0) {
      ok = false;
      break;
    }
    v = v * 16 + static_cast<uint64_t>(d);
  }
  if (!ok) v = def;
  // Java has no unsigned int literal: a colour with its top bit set is written as a cast.
  return v > 0x7FFFFFFFu ? "(int) " + std::to_string(v) + "L" : std::to_string(v);
}

bool sound_path_chars(std::string_view s) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == '/')) return false;
  return true;
}

// The sound event of an entity sound: one of the mod's own ("custom:boom") when the mod
// declares it, else the game's sound of that name looked up in the registry (the names the
// studio offers, such as "entity.zombie.ambient", are registry names, not field names).
// Nothing for a name no sound can have.
std::optional<std::string> sound_ref(const std::string& s, const std::vector<SoundSource>& declared) {
  if (s.rfind("custom:", 0) == 0) {
    const auto id = sanitize_identifier(s.substr(7), "custom_sound");
    for (const auto& d : declared)
      if (d.id == id) return java_class_name(to_upper(id)) + ".get()";
    return std::nullopt;
  }
  auto colon = s.find(':');
  std::string ns = colon == std::string::npos ? "minecraft" : s.substr(0, colon);
  std::string path = colon == std::string::npos ? s : s.substr(colon + 1);
  if (!sound_path_chars(ns) || !sound_path_chars(path)) return std::nullopt;
  return "ForgeRegistries.SOUND_EVENTS.getValue(new ResourceLocation(" + lit(ns) + ", " + lit(path) + "))";
}

// A double argument: whole values beyond Java's int range need a decimal point to be a literal.
std::string double_literal(double v) {
  auto s = shortest_decimal(v);
  if (s.find('.') == std::string::npos && std::fabs(v) > 2147483647.0) s += ".0";
  return s;
}

std::string entity_class(const Json& e, const std::string& cls, const std::vector<Anim>& anims,
                         const std::vector<SoundSource>& declared, JavaNames& names, const std::string& owner) {
  std::string s = "\n    public static class " + cls + " extends PathfinderMob {\n";
  for (const auto& a : anims)
    if (!a.walk) {
      names.field("class " + cls, a.state + "State", owner + " animation '" + a.name + "'");
      s += "        public final net.minecraft.world.entity.AnimationState " + a.state +
           "State = new net.minecraft.world.entity.AnimationState();\n";
    }
  s += "        public " + cls + "(EntityType<? extends PathfinderMob> type, Level level) {\n";
  s += "            super(type, level);\n";
  s += "        }\n";
  std::string starts;
  for (const auto& a : anims)
    if (!a.walk)
      starts += "            if (this.level().isClientSide()) this." + a.state + "State.startIfStopped(this.tickCount);\n";
  const auto on_tick = snippet(e, "onTick");
  if (!starts.empty() || !on_tick.empty()) {
    s += "        @Override\n";
    s += "        public void tick() {\n";
    s += "            super.tick();\n";
    if (!on_tick.empty()) s += indent_lines(on_tick, 12) + "\n";
    s += starts;
    s += "        }\n";
  }
  s += "        public static AttributeSupplier.Builder createAttributes() {\n";
  s += "            return Mob.createMobAttributes()\n";
  s += "                    .add(Attributes.MAX_HEALTH, " + double_literal(number_or(e, "health", 20)) + ")\n";
  s += "                    .add(Attributes.MOVEMENT_SPEED, " + double_literal(number_or(e, "speed", 0.25)) + ")\n";
  s += "                    .add(Attributes.ATTACK_DAMAGE, " + double_literal(number_or(e, "attackDamage", 2)) + ")\n";
  s += "                    .add(Attributes.ARMOR, " + double_literal(number_or(e, "armor", 0)) + ");\n";
  s += "        }\n";
  std::string drops;
  int k = 0;
  for (const auto& d : list_member(e, "drops")) {
    if (!d.is_string() || d.get_ref<const std::string&>().empty()) continue;
    const auto& t = d.get_ref<const std::string&>();
    auto colon = t.find(':');
    std::string ns = colon == std::string::npos ? "minecraft" : t.substr(0, colon);
    std::string path = colon == std::string::npos ? t : t.substr(colon + 1);
    if (auto second = path.find(':'); second != std::string::npos) path.erase(second);
    const auto var = "drop" + std::to_string(k++);
    drops += "            ItemStack " + var + " = new ItemStack(ForgeRegistries.ITEMS.getValue(new ResourceLocation(" +
             lit(ns) + ", " + lit(path) + ")));\n";
    drops += "            if (!" + var + ".isEmpty()) this.spawnAtLocation(" + var + ");\n";
  }
  if (!drops.empty()) {
    s += "        @Override\n";
    s += "        protected void dropCustomDeathLoot(DamageSource source, int looting, boolean recentlyHit) {\n";
    s += "            super.dropCustomDeathLoot(source, looting, recentlyHit);\n";
    s += drops;
    s += "        }\n";
  }
  const auto& sounds = member(e, "sounds");
  struct {
    const char* key;
    const char* sig;
  } kinds[] = {{"ambient", "getAmbientSound()"}, {"hurt", "getHurtSound(DamageSource src)"}, {"death", "getDeathSound()"}};
  for (const auto& kind : kinds) {
    auto v = text_or(sounds, kind.key, "");
    if (v.empty()) continue;
    auto ref = sound_ref(v, declared);
    if (!ref) continue;  // the entity keeps the game's default sound
    s += "        @Override\n";
    s += std::string("        protected net.minecraft.sounds.SoundEvent ") + kind.sig + " { return " + *ref + "; }\n";
  }
  const auto goals = snippet(e, "customGoals");
  if (flag(e, "hostile") || !goals.empty()) {
    s += "        @Override\n";
    s += "        protected void registerGoals() {\n";
    if (flag(e, "hostile")) {
      const std::string g = "net.minecraft.world.entity.ai.goal.";
      s += "            this.goalSelector.addGoal(0, new " + g + "FloatGoal(this));\n";
      s += "            this.goalSelector.addGoal(2, new " + g + "MeleeAttackGoal(this, 1.0, false));\n";
      s += "            this.goalSelector.addGoal(7, new " + g + "WaterAvoidingRandomStrollGoal(this, 1.0));\n";
      s += "            this.goalSelector.addGoal(8, new " + g +
           "LookAtPlayerGoal(this, net.minecraft.world.entity.player.Player.class, 8.0f));\n";
      s += "            this.targetSelector.addGoal(1, new " + g +
           "target.NearestAttackableTargetGoal<>(this, net.minecraft.world.entity.player.Player.class, true));\n";
    }
    s += indent_lines_terminated(goals);
    s += "        }\n";
  }
  if (auto hurt = snippet(e, "onHurt"); !hurt.empty()) {
    s += "        @Override\n";
    s += "        public boolean hurt(DamageSource source, float amount) {\n";
    s += indent_lines(hurt, 12) + "\n";
    s += "            return super.hurt(source, amount);\n";
    s += "        }\n";
  }
  if (auto spawn = snippet(e, "onSpawn"); !spawn.empty()) {
    s += "        @Override\n";
    s += "        public net.minecraft.world.entity.SpawnGroupData "
         "finalizeSpawn(net.minecraft.world.level.ServerLevelAccessor "
         "level, net.minecraft.world.DifficultyInstance difficulty, net.minecraft.world.entity.MobSpawnType reason, "
         "net.minecraft.world.entity.SpawnGroupData spawnData, net.minecraft.nbt.CompoundTag dataTag) {\n";
    s += "            net.minecraft.world.entity.SpawnGroupData result = super.finalizeSpawn(level, difficulty, reason, "
         "spawnData, dataTag);\n";
    s += indent_lines(spawn, 12) + "\n";
    s += "            return result;\n";
    s += "        }\n";
  }
  if (auto die = snippet(e, "onDeath"); !die.empty()) {
    s += "        @Override\n";
    s += "        public void die(DamageSource source) {\n";
    s += indent_lines(die, 12) + "\n";
    s += "            super.die(source);\n";
    s += "        }\n";
  }
  if (auto extra = snippet(e, "customMethods"); !extra.empty()) s += "\n" + indent_lines(extra, 8) + "\n";
  s += "    }\n";
  return s;
}

std::string renderer_classes(const Project& p) {
  std::string s;
  s += "\n    @SuppressWarnings(\"unchecked\")\n";
  s += "    public static class ModelEntityRenderer<T extends PathfinderMob> extends MobRenderer<T, EntityModel<T>> {\n";
  s += "        private final ResourceLocation texture;\n";
  s += "        public ModelEntityRenderer(EntityRendererProvider.Context context, EntityModel<T> model, float shadow, "
       "String "
       "name) {\n";
  s += "            super(context, model, shadow);\n";
  s += "            this.texture = new ResourceLocation(MODID, \"textures/entity/\" + name + \".png\");\n";
  s += "        }\n";
  s += "        @Override\n";
  s += "        public ResourceLocation getTextureLocation(T entity) {\n";
  s += "            return this.texture;\n";
  s += "        }\n";
  s += "    }\n";
  s += "\n    public static class FlatEntityRenderer<T extends PathfinderMob> extends EntityRenderer<T> {\n";
  s += "        private final ResourceLocation texture;\n";
  s += "        public FlatEntityRenderer(EntityRendererProvider.Context context, String name) {\n";
  s += "            super(context);\n";
  s += "            this.texture = new ResourceLocation(MODID, \"textures/entity/\" + name + \".png\");\n";
  s += "        }\n";
  s += "        @Override\n";
  s += "        public ResourceLocation getTextureLocation(T entity) {\n";
  s += "            return this.texture;\n";
  s += "        }\n";
  s += "        @Override\n";
  s += "        public void render(T entity, float yaw, float partialTicks, PoseStack poseStack, MultiBufferSource buffers, "
       "int packedLight) {\n";
  s += "            poseStack.pushPose();\n";
  s += "            poseStack.translate(0.0, 0.4, 0.0);\n";
  s += "            poseStack.mulPose(this.entityRenderDispatcher.cameraOrientation());\n";
  s += "            poseStack.mulPose(Axis.YP.rotationDegrees(180.0f));\n";
  s += "            float s = 0.8f;\n";
  s += "            VertexConsumer vc = buffers.getBuffer(RenderType.entityCutoutNoCull(this.texture));\n";
  s += "            Matrix4f pose = poseStack.last().pose();\n";
  s += "            Matrix3f normal = poseStack.last().normal();\n";
  s += "            vc.vertex(pose, -s / 2, -s / 2, 0).color(255, 255, 255, 255).uv(0, "
       "1).overlayCoords(OverlayTexture.NO_OVERLAY)"
       ".uv2(packedLight).normal(normal, 0, 1, 0).endVertex();\n";
  s += "            vc.vertex(pose, s / 2, -s / 2, 0).color(255, 255, 255, 255).uv(1, "
       "1).overlayCoords(OverlayTexture.NO_OVERLAY)"
       ".uv2(packedLight).normal(normal, 0, 1, 0).endVertex();\n";
  s += "            vc.vertex(pose, s / 2, s / 2, 0).color(255, 255, 255, 255).uv(1, "
       "0).overlayCoords(OverlayTexture.NO_OVERLAY)"
       ".uv2(packedLight).normal(normal, 0, 1, 0).endVertex();\n";
  s += "            vc.vertex(pose, -s / 2, s / 2, 0).color(255, 255, 255, 255).uv(0, "
       "0).overlayCoords(OverlayTexture.NO_OVERLAY)"
       ".uv2(packedLight).normal(normal, 0, 1, 0).endVertex();\n";
  s += "            poseStack.popPose();\n";
  s += "            super.render(entity, yaw, partialTicks, poseStack, buffers, packedLight);\n";
  s += "        }\n";
  s += "    }\n";
  return s;
}

}  // namespace

const std::vector<const char*>& entity_imports() { return kImports; }

void java_entities(const Project& p, MainParts& m) {
  if (p.entities.empty()) return;
  for (const char* i : kImports) m.imports_extra += std::string("import ") + i + ";\n";
  m.has_entities = true;
  std::string fields, attributes, renderers, layers, classes;
  const auto declared = collect_sounds(p, p.override_dir, nullptr);
  for (const auto* e : p.entities) {
    const auto id = sanitize_identifier(text_or(*e, "name", "entity"), "entity");
    const auto cls = java_class_name(to_pascal_case(id)) + "Entity";
    const auto model_cls = cls + "Model";
    const auto upper = java_class_name(to_upper(id));
    const auto owner = element_owner("entity", *e, id);
    m.names.field("the main class", upper, owner);
    m.names.type(cls, owner);
    const auto type = text_or(*e, "modelType", "flat");
    const Stock* stock = nullptr;
    for (const auto& st : kStock)
      if (type == st.type) stock = &st;
    std::string width = "1.0f", height = "1.0f";
    if (stock) width = stock->width, height = stock->height;
    if (type == "flat") width = "0.8f", height = "0.8f";
    if (type == "custom") width = "0.8f", height = "1.5f";
    const auto &hw = member(*e, "hitboxWidth"), &hh = member(*e, "hitboxHeight");
    if (hw.is_number() && hh.is_number()) {
      width = ff(hw.get<double>(), 3);
      height = ff(hh.get<double>(), 3);
    } else if (type == "custom") {
      if (auto ext = model_extent(*e)) {
        width = ff(ext->first, 3);
        height = ff(ext->second, 3);
      }
    }
    const auto category = flag(*e, "hostile") ? "MobCategory.MONSTER" : "MobCategory.CREATURE";
    fields += "    public static final RegistryObject<EntityType<" + cls + ">> " + upper + " = ENTITIES.register(" +
              lit(id) + ", () -> EntityType.Builder.of(" + cls + "::new, " + category + ").sized(" + width + ", " + height +
              ").build(" + lit(id) + "));\n";
    attributes += "            event.put(" + upper + ".get(), " + cls + ".createAttributes().build());\n";
    const std::string flat = "            event.registerEntityRenderer(" + upper +
                             ".get(), ctx -> new FlatEntityRenderer<>(ctx, " + lit(id) + "));\n";
    std::vector<Anim> anims;
    std::string model_text;
    if (stock) {
      renderers += "            event.registerEntityRenderer(" + upper +
                   ".get(), ctx -> new ModelEntityRenderer<>(ctx, new " + stock->model + "<>(ctx.bakeLayer(ModelLayers." +
                   stock->layer + ")), " + stock->shadow + ", " + lit(id) + "));\n";
    } else if (type == "custom") {
      std::optional<std::string> text = opt_text(*e, "customModelJson");
      if (p.override_dir)
        if (auto over = base::read_file(*p.override_dir / "model_overrides" / (id + ".json"))) text = over;
      std::optional<Json> model;
      if (text)
        model = value_or_fallback<std::optional<Json>>("a model that is not JSON: the flat sprite stands in for it",
                                                       std::nullopt, [&] { return std::optional<Json>(parse_strict(*text)); });
      if (!model) {
        renderers += flat;
      } else {
        m.names.type(model_cls, owner + " (its model)");
        model_text = member(*model, "bones").is_array() ? bone_model(p, *model, *e, cls, model_cls, id, anims, m.names, owner)
                                                        : element_model(p, *model, cls, model_cls, id, m.names, owner);
        layers += "            event.registerLayerDefinition(" + model_cls + ".LAYER_LOCATION, " + model_cls +
                  "::createBodyLayer);\n";
        renderers += "            event.registerEntityRenderer(" + upper + ".get(), ctx -> {\n";
        renderers += "                ModelPart modelPart = ctx.bakeLayer(" + model_cls + ".LAYER_LOCATION);\n";
        renderers += "                return new ModelEntityRenderer<>(ctx, new " + model_cls + "(modelPart), 0.5f, " +
                     lit(id) + ");\n";
        renderers += "            });\n";
      }
    } else {
      renderers += flat;
    }
    classes += model_text;
    std::string override_text = snippet(*e, "fullJavaOverride");
    if (override_text.empty() && p.override_dir)
      if (auto over = base::read_file(*p.override_dir / "entity_java_overrides" / (id + ".java"))) override_text = *over;
    classes += override_text.empty() ? entity_class(*e, cls, anims, declared, m.names, owner) : "\n" + override_text + "\n";
    const auto& egg = member(*e, "spawnEgg");
    if (!(egg.is_boolean() && !egg.get<bool>())) {
      m.names.field("the main class", upper + "_SPAWN_EGG", owner + " (its spawn egg)");
      m.spawn_egg_fields += "    public static final RegistryObject<Item> " + upper + "_SPAWN_EGG = ITEMS.register(" +
                            lit(id + "_spawn_egg") + ", () -> new ForgeSpawnEggItem(() -> " + upper + ".get(), " +
                            egg_colour(*e, "spawnEggPrimaryColor", 10494192) + ", " +
                            egg_colour(*e, "spawnEggSecondaryColor", 3978097) + ", new Item.Properties()));\n";
    }
    add_custom_imports(m.custom_imports, snippet(*e, "customImports"));
  }
  m.entity_section =
      "    public static final DeferredRegister<EntityType<?>> ENTITIES = "
      "DeferredRegister.create(ForgeRegistries.ENTITY_TYPES, MODID);\n" +
      fields;
  const std::string bus = "modid = " + p.main_class + ".MODID, bus = Mod.EventBusSubscriber.Bus.MOD";
  std::string ev = "\n    @Mod.EventBusSubscriber(" + bus + ")\n";
  ev += "    public static class ModEvents {\n";
  ev += "        @SubscribeEvent\n";
  ev += "        public static void registerAttributes(EntityAttributeCreationEvent event) {\n" + attributes + "        }\n";
  ev += "    }\n";
  // Renderers and model layers name client classes: a class a dedicated server loads (such
  // as the one above) must not, so they have a subscriber of their own on the client only.
  ev += "\n    @Mod.EventBusSubscriber(" + bus + ", value = net.minecraftforge.api.distmarker.Dist.CLIENT)\n";
  ev += "    public static class ClientModEvents {\n";
  ev += "        @SubscribeEvent\n";
  ev += "        public static void registerRenderers(EntityRenderersEvent.RegisterRenderers event) {\n" + renderers +
        "        }\n";
  if (!layers.empty()) {
    ev += "        @SubscribeEvent\n";
    ev += "        public static void registerLayers(EntityRenderersEvent.RegisterLayerDefinitions event) {\n" + layers +
          "        }\n";
  }
  ev += "    }\n";
  m.entity_events = ev;
  m.entity_classes = classes + renderer_classes(p);
}

}  // namespace quor::kilngen
