// Entities in the main class: registrations, attributes, the entity classes with goals,
// sounds, drops and hooks, spawn eggs, renderers, and model classes generated from
// exported models with their keyframe animations.
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/fileio.h"
#include "kilnworks/gen_java.h"
#include "kilnworks/gen_naming.h"
#include "kilnworks/gen_text.h"

namespace quor::kilnworks {

namespace {

// entity_model_code stops at this depth, so bones at depths 0 through 64 are written (65 levels at
// most), and a deeper bone is left out of the layer together with its whole subtree.
constexpr int kMaxBoneDepth = 64;  // deeper nesting is a broken export, not a model

// Shorthand for float_literal, used for every coordinate, size, pose value and keyframe number
// written into the generated Java.
std::string f(double v) { return float_literal(v); }
// A float literal with a fixed number of decimals, kept inside the float range.
std::string ff(double v, int decimals) {
  const double max = std::numeric_limits<float>::max();
  // Non-finite input becomes 0, so NaN or an infinity never reaches the Java text. Finite values
  // beyond the float range are pinned to the largest float magnitude, so 1e40 is written as the
  // largest float.
  if (!std::isfinite(v)) v = 0;
  return fixed_decimal(std::clamp(v, -max, max), decimals) + "f";
}
// Wraps the text of java_string_content in double quotes, giving a Java string literal for bone
// names, ids and resource paths.
std::string lit(const std::string& s) { return "\"" + java_string_content(s) + "\""; }

// A string, null or missing value falls back to def; text holding digits is not parsed.
double num(const Json& v, double def) { return v.is_number() ? v.get<double>() : def; }
// Reads element i of a JSON array as a number. A non-array, an index past the end and a non-number
// element all give def, so index 1 of [1, "x"] yields def.
double at(const Json& list, size_t i, double def) {
  return list.is_array() && i < list.size() ? num(list[i], def) : def;
}
int64_t cut(const Json& v) {
  if (!v.is_number()) return 0;
  double d = v.get<double>();
  if (!std::isfinite(d)) return 0;
  return static_cast<int64_t>(std::clamp(std::trunc(d), -2147483648.0, 2147483647.0));
}

// java_entities appends each of these as an import line to imports_extra, and does so only when
// the project has at least one entity.
const char* kImports[] = {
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

// A built-in vanilla model choice. It holds the modelType text it answers to, the hitbox width and
// height and the shadow radius as ready Java float literals, and the model class and ModelLayers
// constant that the renderer bakes.
struct Stock {
  const char* type;
  const char* width;
  const char* height;
  const char* model;
  const char* layer;
  const char* shadow;
};
// java_entities matches modelType against these by exact text. A type not listed here gets the
// flat sprite renderer, unless the type is custom.
const Stock kStock[] = {
    {"pig", "0.9f", "0.9f", "PigModel", "PIG", "0.5f"},
    {"cow", "0.9f", "1.4f", "CowModel", "COW", "0.7f"},
    {"chicken", "0.4f", "0.7f", "ChickenModel", "CHICKEN", "0.3f"},
    {"spider", "1.4f", "0.9f", "SpiderModel", "SPIDER", "0.8f"},
    {"skeleton", "0.6f", "1.99f", "SkeletonModel", "SKELETON", "0.5f"},
    {"zombie", "0.6f", "1.95f", "ZombieModel", "ZOMBIE", "0.5f"},
    {"slime", "1.0f", "1.0f", "SlimeModel", "SLIME", "0.5f"},
};

// ---- animations ------------------------------------------------------------------------

struct Anim {
  // state is the lower-case identifier behind the entity's AnimationState field, which is named
  // state followed by "State". constant is the Java name of the static AnimationDefinition.
  std::string state, constant;
  // A walk animation is driven by animateWalk from limb swing, so it gets neither an
  // AnimationState field nor a start call in tick.
  bool walk = false;
};

// Lower-cases ASCII letters and turns every other byte into '_', each byte of a multi-byte
// character included. Leading and trailing underscores are then stripped. "Walk Cycle!" becomes
// "walk_cycle", and a name with no ASCII letter or digit becomes "anim".
std::string state_name(const std::string& name) {
  std::string s;
  for (unsigned char c : name) {
    bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    s += alnum ? static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) : '_';
  }
  auto b = s.find_first_not_of('_');
  if (b == std::string::npos) return "anim";
  return s.substr(b, s.find_last_not_of('_') - b + 1);
}

// Writes one Keyframe line at the given time, built by the KeyframeAnimations helper named by fn.
// It uses the first three numbers of vec (missing ones become 0) and interpolates with Catmull-Rom
// or linear.
std::string keyframe(double time, const Json& vec, const char* fn, bool catmull) {
  return "                , new net.minecraft.client.animation.Keyframe(" + f(time) +
         ", net.minecraft.client.animation.KeyframeAnimations." + fn + "(" + f(at(vec, 0, 0)) + ", " + f(at(vec, 1, 0)) +
         ", " + f(at(vec, 2, 0)) + "), net.minecraft.client.animation.AnimationChannel.Interpolations." +
         (catmull ? "CATMULLROM" : "LINEAR") + ")\n";
}

// Maps a target name to a channel target, ignoring case. The comma operator first stores the
// target in *out_target and then returns the matching vector helper. Anything other than scale or
// position, an empty or unknown name included, counts as rotation.
const char* target_fn(std::string target, const char** out_target) {
  target = to_upper(target);
  if (target == "SCALE") return *out_target = "SCALE", "scaleVec";
  if (target == "POSITION") return *out_target = "POSITION", "posVec";
  return *out_target = "ROTATION", "degreeVec";
}

// Opens an addAnimation call and its AnimationChannel but leaves both open. The caller appends
// keyframe lines and then closes both with "))".
std::string channel_head(const std::string& bone, const char* target) {
  return "            .addAnimation(" + lit(bone) +
         ", new net.minecraft.client.animation.AnimationChannel(net.minecraft.client.animation.AnimationChannel.Targets." +
         target + "\n";
}

// The list form: {"animations":[{"name","length","loop","channels":[{"bone","target","keyframes"}]}]}.
std::string list_channels(const Json& anim) {
  std::string s;
  const auto& channels = member(anim, "channels");
  // Without a channels array the definition gets no channels, only its length and loop flag.
  if (!channels.is_array()) return s;
  for (const auto& ch : channels) {
    if (!ch.is_object()) continue;
    const char* target;
    // A channel without a target counts as rotation, and one without a bone name is written for a
    // bone called "bone".
    const char* fn = target_fn(text_or(ch, "target", "ROTATION"), &target);
    s += channel_head(text_or(ch, "bone", "bone"), target);
    const auto& kfs = member(ch, "keyframes");
    if (kfs.is_array())
      for (const auto& kf : kfs) {
        if (!kf.is_object()) continue;
        // Any interp text containing CATMULL, in any case, selects Catmull-Rom. Everything else, a
        // missing interp included, is linear.
        const bool catmull = to_upper(text_or(kf, "interp", "")).find("CATMULL") != std::string::npos;
        s += keyframe(num(member(kf, "time"), 0), member(kf, "vec"), fn, catmull);
      }
    // Closes the channel and the addAnimation call even when no keyframe was written, so the
    // brackets always balance.
    s += "            ))\n";
  }
  return s;
}

// The form the studio stores (an exported animation file): {"animations":{"<name>":
// {"animation_length","loop","bones":{"<bone>":{"rotation"|"position"|"scale": <frames>}}}}}
// where frames are a vector, or an object from time text to a vector or {"vector","lerp_mode"}.
std::string keyed_channels(const Json& anim) {
  std::string s;
  const auto& bones = member(anim, "bones");
  // Without a bones object no channel is written, and the definition keeps only its length and
  // loop flag.
  if (!bones.is_object()) return s;
  for (const auto& [bone, tracks] : bones.items()) {
    if (!tracks.is_object()) continue;
    // For each bone, tracks are written in the fixed order rotation, position, scale, whatever
    // order the file lists them in.
    for (const char* key : {"rotation", "position", "scale"}) {
      const auto& frames = member(tracks, key);
      if (!frames.is_array() && !frames.is_object()) continue;
      const char* target;
      const char* fn = target_fn(key, &target);
      s += channel_head(bone, target);
      if (frames.is_array()) {
        // A bare vector is a constant track: one linear keyframe at time 0.
        s += keyframe(0, frames, fn, false);
      } else {
        for (const auto& [time, frame] : frames.items()) {
          char* end = nullptr;
          // strtod reads a leading number and ignores the rest, so the key "0.5" gives 0.5 and
          // "1.0s" gives 1.0. A key with no leading number, or a non-finite one, is skipped.
          double t = std::strtod(time.c_str(), &end);
          if (end == time.c_str() || !std::isfinite(t)) continue;  // not a time: skipped
          // An object frame supplies its "vector" member, while any other frame is used as the
          // vector itself. The interpolation is Catmull-Rom only for an object whose lerp_mode
          // contains CATMULL.
          const Json& vec = frame.is_object() ? member(frame, "vector") : frame;
          const bool catmull =
              frame.is_object() && to_upper(text_or(frame, "lerp_mode", "")).find("CATMULL") != std::string::npos;
          s += keyframe(t, vec, fn, catmull);
        }
      }
      s += "            ))\n";
    }
  }
  return s;
}

// Accepts animations as an array or as an object keyed by name. It writes one AnimationDefinition
// constant per animation object and returns that Java text together with the Anim list. The model
// and entity classes use this list for their setupAnim calls and AnimationState fields.
std::pair<std::string, std::vector<Anim>> entity_animation_code(const Json& doc) {
  std::string defs;
  std::vector<Anim> list;
  std::vector<std::pair<std::string, const Json*>> entries;
  const auto& anims = member(doc, "animations");
  if (anims.is_array()) {
    for (const auto& a : anims)
      if (a.is_object()) entries.emplace_back(text_or(a, "name", "anim"), &a);
  } else if (anims.is_object()) {
    for (const auto& [k, a] : anims.items())
      if (a.is_object()) entries.emplace_back(text_or(a, "name", k), &a);
  }
  for (const auto& [name, a] : entries) {
    Anim an;
    an.state = state_name(name);
    an.constant = java_class_name(to_upper(an.state));
    // Matching is by substring of the cleaned name, so names such as "walk_cycle" or "running" are
    // driven by limb swing instead of by a state field.
    for (const char* w : {"fahren", "walk", "lauf", "run", "drive", "move"})
      if (an.state.find(w) != std::string::npos) an.walk = true;
    // "length" wins over "animation_length", and with neither the animation lasts 1.
    double length = num(member(*a, "length"), num(member(*a, "animation_length"), 1));
    defs += "        public static final net.minecraft.client.animation.AnimationDefinition " + an.constant +
            " = net.minecraft.client.animation.AnimationDefinition.Builder.withLength(" + f(length) + ")";
    if (flag(*a, "loop")) defs += ".looping()";
    defs += "\n";
    // A channels array selects the list form. Otherwise the bones form is read, which adds nothing
    // when bones is missing.
    defs += member(*a, "channels").is_array() ? list_channels(*a) : keyed_channels(*a);
    defs += "            .build();\n";
    list.push_back(an);
  }
  return {defs, list};
}

// ---- models ----------------------------------------------------------------------------

void entity_model_code(const Json& bone, const std::string& parent, int& counter, std::string& out, int depth) {
  if (depth > kMaxBoneDepth) return;
  // counter is shared by the whole recursion, so every PartDefinition variable in createBodyLayer
  // gets a distinct name: p0, p1 and so on in depth-first order.
  const std::string var = "p" + std::to_string(counter++);
  std::string cubes = "CubeListBuilder.create()";
  const auto& list = member(bone, "cubes");
  if (list.is_array())
    for (const auto& c : list) {
      if (!c.is_object()) continue;
      const auto& uv = member(c, "texOffs");
      const auto& o = member(c, "origin");
      const auto& sz = member(c, "size");
      // A missing or short texOffs array gives 0 for each missing coordinate. cut truncates and
      // bounds the values that are present.
      cubes += ".texOffs(" + std::to_string(uv.is_array() && !uv.empty() ? cut(uv[0]) : 0) + ", " +
               std::to_string(uv.is_array() && uv.size() > 1 ? cut(uv[1]) : 0) + ")";
      cubes += ".addBox(" + f(at(o, 0, 0)) + ", " + f(at(o, 1, 0)) + ", " + f(at(o, 2, 0)) + ", " + f(at(sz, 0, 0)) +
               ", " + f(at(sz, 1, 0)) + ", " + f(at(sz, 2, 0));
      const auto& inflate = member(c, "inflate");
      // An inflate of zero, or one that is not a number, adds no CubeDeformation argument.
      if (inflate.is_number() && inflate.get<double>() != 0) cubes += ", new CubeDeformation(" + f(inflate.get<double>()) + ")";
      cubes += ")";
    }
  const auto& pose = member(bone, "pose");
  double x = num(member(pose, "x"), 0), y = num(member(pose, "y"), 0), z = num(member(pose, "z"), 0);
  double rx = num(member(pose, "rx"), 0), ry = num(member(pose, "ry"), 0), rz = num(member(pose, "rz"), 0);
  // offsetAndRotation is written only when some rotation is non-zero. Rotation values are passed
  // through unchanged, with no degree conversion.
  std::string pp = rx != 0 || ry != 0 || rz != 0
                       ? "PartPose.offsetAndRotation(" + f(x) + ", " + f(y) + ", " + f(z) + ", " + f(rx) + ", " + f(ry) +
                             ", " + f(rz) + ")"
                       : "PartPose.offset(" + f(x) + ", " + f(y) + ", " + f(z) + ")";
  // Each bone is added under its parent's PartDefinition variable. The root bones hang off
  // "partdefinition", and each child hangs off the variable of the bone written just before its
  // subtree.
  out += "            PartDefinition " + var + " = " + parent + ".addOrReplaceChild(" + lit(text_or(bone, "name", "bone")) +
         ", " + cubes + ", " + pp + ");\n";
  const auto& children = member(bone, "children");
  if (children.is_array())
    for (const auto& child : children)
      if (child.is_object()) entity_model_code(child, var, counter, out, depth + 1);
}

// Each generated model class gets its own LAYER_LOCATION, named after the entity id with the layer
// "main". java_entities registers it together with createBodyLayer.
std::string layer_field(const std::string& main, const std::string& id) {
  return "        public static final ModelLayerLocation LAYER_LOCATION = new ModelLayerLocation(new ResourceLocation(" +
         main + ".MODID, " + lit(id) + "), \"main\");\n";
}

// Builds a HierarchicalModel from the bones form, with the bone tree written into createBodyLayer.
// When animationsJson parses, it also adds AnimationDefinition constants and fills anims. The
// caller then passes anims to entity_class so that the AnimationState fields referenced in
// setupAnim exist.
std::string bone_model(const Project& p, const Json& model, const Json& entity, const std::string& cls,
                       const std::string& model_cls, const std::string& id, std::vector<Anim>& anims) {
  // 64 is the fallback handed to texture_dimension for a missing texWidth or texHeight.
  const auto tw = texture_dimension(member(model, "texWidth"), 64), th = texture_dimension(member(model, "texHeight"), 64);
  std::string parts;
  int counter = 0;
  for (const auto& bone : list_member(model, "bones"))
    if (bone.is_object()) entity_model_code(bone, "partdefinition", counter, parts, 0);
  std::string defs;
  if (auto text = opt_text(entity, "animationsJson"); text && !text->empty()) {
    try {
      // anims and defs are assigned only when parsing and generation succeed. On a JsonError, defs
      // stays empty and anims is cleared, so setupAnim only resets poses.
      std::tie(defs, anims) = entity_animation_code(parse_strict(*text));
    } catch (const JsonError&) {
      anims.clear();  // animation text that is not JSON: the model stands still
    }
  }
  std::string s = "\n    public static class " + model_cls + " extends net.minecraft.client.model.HierarchicalModel<" + cls +
                  "> {\n";
  s += layer_field(p.main_class, id);
  s += "        private final ModelPart root;\n";
  s += defs;
  s += "        public " + model_cls + "(ModelPart root) {\n";
  s += "            this.root = root;\n";
  s += "        }\n";
  s += "        public static LayerDefinition createBodyLayer() {\n";
  s += "            MeshDefinition meshdefinition = new MeshDefinition();\n";
  s += "            PartDefinition partdefinition = meshdefinition.getRoot();\n";
  s += parts;
  s += "            return LayerDefinition.create(meshdefinition, " + std::to_string(tw) + ", " + std::to_string(th) + ");\n";
  s += "        }\n";
  s += "        @Override\n";
  s += "        public ModelPart root() {\n";
  s += "            return this.root;\n";
  s += "        }\n";
  s += "        @Override\n";
  s += "        public void setupAnim(" + cls +
       " entity, float limbSwing, float limbSwingAmount, float ageInTicks, float netHeadYaw, float headPitch) {\n";
  // Every part returns to its layer pose each frame before the animations apply, so animation
  // offsets do not build up from frame to frame.
  s += "            this.root().getAllParts().forEach(net.minecraft.client.model.geom.ModelPart::resetPose);\n";
  for (const auto& a : anims)
    s += a.walk ? "            this.animateWalk(" + a.constant + ", limbSwing, limbSwingAmount, 2.0f, 2.5f);\n"
                : "            this.animate(entity." + a.state + "State, " + a.constant + ", ageInTicks);\n";
  s += "        }\n";
  s += "    }\n";
  return s;
}

// Prefers "resolution" and uses "texture_size" when resolution is neither an object nor an array.
// Either may be an object with width and height or an array [w, h], and a missing entry falls back
// to 64.
std::pair<int64_t, int64_t> element_texture_size(const Json& model) {
  const Json* src = &member(model, "resolution");
  if (!src->is_object() && !src->is_array()) src = &member(model, "texture_size");
  const Json& w = src->is_object() ? member(*src, "width") : (src->is_array() && !src->empty() ? (*src)[0] : Json());
  const Json& h = src->is_object() ? member(*src, "height") : (src->is_array() && src->size() > 1 ? (*src)[1] : Json());
  return {texture_dimension(w, 64), texture_dimension(h, 64)};
}

// Builds a plain EntityModel from the elements form. Each element becomes a root-level part with a
// field, a constructor lookup, a createBodyLayer entry and a render call. Parts whose names
// contain leg, arm or head also get a simple procedural swing or look in setupAnim.
std::string element_model(const Project& p, const Json& model, const std::string& cls, const std::string& model_cls,
                          const std::string& id) {
  auto [tw, th] = element_texture_size(model);
  std::string fields, ctor, parts, renders, anim;
  int legs = 0, arms = 0;
  int64_t i = 0;
  for (const auto& el : list_member(model, "elements")) {
    if (!el.is_object()) {
      // i counts every entry, non-objects included, so default names and default texture positions
      // stay tied to an element's place in the list.
      ++i;
      continue;
    }
    // An unnamed element is called cube followed by its index. The name is then lower-cased byte
    // by byte, and every byte other than a letter, digit or '_' becomes '_'.
    std::string raw = text_or(el, "name", "cube" + std::to_string(i)), name;
    for (unsigned char c : raw) {
      bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
      name += ok ? static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) : '_';
    }
    // The index suffix keeps part names apart when two elements share a name. For example, "Leg"
    // at index 3 becomes leg_3 before java_class_name is applied.
    name = java_class_name(name + "_" + std::to_string(i));
    const auto &from = member(el, "from"), &to = member(el, "to"), &origin = member(el, "origin");
    double fx = at(from, 0, 0), fy = at(from, 1, 0), fz = at(from, 2, 0);
    // A missing "to" corner defaults to 16 on each axis, and a missing "from" or "origin" defaults
    // to 0, so an element without coordinates spans a full 16-unit block.
    double tx = at(to, 0, 16), ty = at(to, 1, 16), tz = at(to, 2, 16);
    double ox = at(origin, 0, 0), oy = at(origin, 1, 0), oz = at(origin, 2, 0);
    // The box is placed relative to the origin, with x and y measured from the far corner. For
    // from [0,0,0], to [16,16,16] and origin [8,0,8], the box starts at (-8, -16, -8) with size 16
    // by 16 by 16.
    std::string box = "addBox(" + f(ox - tx) + ", " + f(oy - ty) + ", " + f(fz - oz) + ", " + f(tx - fx) + ", " +
                      f(ty - fy) + ", " + f(tz - fz);
    const auto& inflate = member(el, "inflate");
    if (inflate.is_number() && inflate.get<double>() != 0) box += ", new CubeDeformation(" + f(inflate.get<double>()) + ")";
    box += ")";
    const auto& uv = member(el, "uv");
    // Without a uv array, elements are laid out on an 8-pixel grid: u = (i*8) mod width and v =
    // (i/8)*8 mod height. On a 64 by 64 texture, index 9 gets (8, 8).
    int64_t u = uv.is_array() ? (uv.empty() ? 0 : cut(uv[0])) : (i * 8) % tw;
    int64_t v = uv.is_array() ? (uv.size() > 1 ? cut(uv[1]) : 0) : ((i / 8) * 8) % th;
    const auto& rot = member(el, "rotation");
    const double kPi = 3.14159265358979323846;
    // Degrees become radians. The x and y angles are negated while z keeps its sign.
    double xr = -at(rot, 0, 0) * kPi / 180, yr = -at(rot, 1, 0) * kPi / 180, zr = at(rot, 2, 0) * kPi / 180;
    // The pivot negates x and measures y down from 24, so origin [8, 0, 8] gives a pivot of (-8,
    // 24, 8).
    std::string pivot = f(-ox) + ", " + f(24 - oy) + ", " + f(oz);
    // Angles are written with four decimals through ff, which also turns a non-finite angle into
    // 0.
    std::string pose = xr != 0 || yr != 0 || zr != 0
                           ? "PartPose.offsetAndRotation(" + pivot + ", " + ff(xr, 4) + ", " + ff(yr, 4) + ", " + ff(zr, 4) + ")"
                           : "PartPose.offset(" + pivot + ")";
    fields += "        private final ModelPart " + name + ";\n";
    ctor += "            this." + name + " = root.getChild(\"" + name + "\");\n";
    parts += "            PartDefinition " + name + " = partdefinition.addOrReplaceChild(\"" + name +
             "\", CubeListBuilder.create().texOffs(" + std::to_string(u) + ", " + std::to_string(v) + ")." + box + ", " +
             pose + ");\n";
    renders += "            this." + name + ".render(poseStack, buffer, packedLight, packedOverlay);\n";
    // Names are matched by substring, leg first, then arm, then head, so a name holding two of
    // these gets only the first. Legs alternate sign in list order: the first, third and later odd
    // legs swing against the second and fourth. Arms alternate the same way, at amplitude 1.0
    // instead of 1.4.
    if (name.find("leg") != std::string::npos)
      anim += "            this." + name + ".xRot = net.minecraft.util.Mth.cos(limbSwing * 0.6662f) * 1.4f * limbSwingAmount * " +
              (legs++ % 2 == 0 ? "1" : "-1") + "f;\n";
    else if (name.find("arm") != std::string::npos)
      anim += "            this." + name + ".xRot = net.minecraft.util.Mth.cos(limbSwing * 0.6662f) * 1.0f * limbSwingAmount * " +
              (arms++ % 2 == 0 ? "1" : "-1") + "f;\n";
    else if (name.find("head") != std::string::npos)
      anim += "            this." + name + ".yRot = netHeadYaw * 0.017453292f;\n            this." + name +
              ".xRot = headPitch * 0.017453292f;\n";
    ++i;
  }
  // renderToBuffer passes only light and overlay to each part, so the colour arguments it receives
  // are not used.
  std::string s = "\n    public static class " + model_cls + " extends EntityModel<" + cls + "> {\n";
  s += layer_field(p.main_class, id);
  s += fields;
  s += "        public " + model_cls + "(ModelPart root) {\n" + ctor + "        }\n";
  s += "        public static LayerDefinition createBodyLayer() {\n";
  s += "            MeshDefinition meshdefinition = new MeshDefinition();\n";
  s += "            PartDefinition partdefinition = meshdefinition.getRoot();\n";
  s += parts;
  s += "            return LayerDefinition.create(meshdefinition, " + std::to_string(tw) + ", " + std::to_string(th) + ");\n";
  s += "        }\n";
  s += "        @Override\n";
  s += "        public void setupAnim(" + cls +
       " entity, float limbSwing, float limbSwingAmount, float ageInTicks, float netHeadYaw, float headPitch) {\n" + anim +
       "        }\n";
  s += "        @Override\n";
  s += "        public void renderToBuffer(PoseStack poseStack, VertexConsumer buffer, int packedLight, int packedOverlay, "
       "float red, float green, float blue, float alpha) {\n" +
       renders + "        }\n";
  s += "    }\n";
  return s;
}

// Width and height of the boxes of an element model, in pixels; none without boxes.
std::optional<std::pair<double, double>> model_extent(const Json& entity) {
  auto text = opt_text(entity, "customModelJson");
  if (!text || text->empty()) return std::nullopt;
  Json m;
  try {
    m = parse_strict(*text);
  } catch (const JsonError&) {
    return std::nullopt;  // not JSON: the type's default hitbox applies
  }
  // The bounds start at plus and minus infinity, so the first corner read sets them. A corner
  // entry that is missing counts as 0.
  double lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
  bool any = false;
  for (const auto& el : list_member(m, "elements")) {
    const auto &from = member(el, "from"), &to = member(el, "to");
    // Only elements with both a "from" and a "to" array count. When none qualify, there is no
    // extent, and the caller keeps the custom type's default hitbox.
    if (!from.is_array() || !to.is_array()) continue;
    any = true;
    for (int k = 0; k < 3; ++k)
      for (const Json* corner : {&from, &to}) {
        double c = at(*corner, static_cast<size_t>(k), 0);
        lo[k] = std::min(lo[k], c);
        hi[k] = std::max(hi[k], c);
      }
  }
  if (!any) return std::nullopt;
  // Width is the larger of the x and z spans and height is the y span, both divided by 16 and held
  // at no less than 0.3. Elements spanning 0..16 in x, 0..32 in y and 0..8 in z give width 1.0 and
  // height 2.0.
  return std::pair{std::max(std::max(hi[0] - lo[0], hi[2] - lo[2]) / 16, 0.3), std::max((hi[1] - lo[1]) / 16, 0.3)};
}

// Spawn-egg colour: "#" characters removed, up to 8 hex digits with an optional "+".
std::string egg_colour(const Json& entity, const char* key, uint32_t def) {
  auto text = text_or(entity, key, "");
  // All leading '#' characters are dropped, then at most one '+', so "##ff0000" is read as ff0000.
  auto b = text.find_first_not_of('#');
  std::string hex = b == std::string::npos ? "" : text.substr(b);
  if (!hex.empty() && hex[0] == '+') hex.erase(0, 1);
  uint64_t v = 0;
  // Empty text, more than 8 digits or any non-hex character all fall back to def.
  bool ok = !hex.empty() && hex.size() <= 8;
  for (char c : hex) {
    int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
    if (d < 0) {
      ok = false;
      break;
    }
    v = v * 16 + static_cast<uint64_t>(d);
  }
  // For example, "#FFFFFFFF" parses to 4294967295, which is above 0x7FFFFFFF, so it is written as
  // (int) 4294967295L.
  if (!ok) v = def;
  // Java has no unsigned int literal: a colour with its top bit set is written as a cast.
  return v > 0x7FFFFFFFu ? "(int) " + std::to_string(v) + "L" : std::to_string(v);
}

// A name starting with "custom:" refers to a generated sound field by its upper-cased, sanitized
// name and calls get(). Any other name is upper-cased with dots turned into underscores and passed
// to java_identifier, with AMBIENT_CAVE as its fallback. So "entity.pig.ambient" becomes
// ENTITY_PIG_AMBIENT.
std::string sound_ref(const std::string& s) {
  if (s.rfind("custom:", 0) == 0)
    return java_class_name(to_upper(sanitize_identifier(s.substr(7), "custom_sound"))) + ".get()";
  std::string t = to_upper(s);
  std::replace(t.begin(), t.end(), '.', '_');
  return "net.minecraft.sounds.SoundEvents." + java_identifier(t, "AMBIENT_CAVE");
}

// Writes the PathfinderMob subclass with one AnimationState per non-walk animation.
// createAttributes is always written. The tick, death-loot, sound, goal, hurt, spawn and death
// overrides, and the extra methods, appear only when the entity data supplies what they need.
std::string entity_class(const Json& e, const std::string& cls, const std::vector<Anim>& anims) {
  std::string s = "\n    public static class " + cls + " extends PathfinderMob {\n";
  for (const auto& a : anims)
    if (!a.walk)
      s += "        public final net.minecraft.world.entity.AnimationState " + a.state +
           "State = new net.minecraft.world.entity.AnimationState();\n";
  s += "        public " + cls + "(EntityType<? extends PathfinderMob> type, Level level) {\n";
  s += "            super(type, level);\n";
  s += "        }\n";
  std::string starts;
  for (const auto& a : anims)
    if (!a.walk) starts += "            if (this.level().isClientSide()) this." + a.state + "State.startIfStopped(this.tickCount);\n";
  const auto on_tick = snippet(e, "onTick");
  if (!starts.empty() || !on_tick.empty()) {
    s += "        @Override\n";
    s += "        public void tick() {\n";
    s += "            super.tick();\n";
    // The onTick snippet runs after super.tick() and before the animation states are started.
    if (!on_tick.empty()) s += indent_lines(on_tick, 12) + "\n";
    s += starts;
    s += "        }\n";
  }
  s += "        public static AttributeSupplier.Builder createAttributes() {\n";
  s += "            return Mob.createMobAttributes()\n";
  // Defaults when a value is absent: health 20, speed 0.25, attack damage 2 and armor 0.
  s += "                    .add(Attributes.MAX_HEALTH, " + shortest_decimal(number_or(e, "health", 20)) + ")\n";
  s += "                    .add(Attributes.MOVEMENT_SPEED, " + shortest_decimal(number_or(e, "speed", 0.25)) + ")\n";
  s += "                    .add(Attributes.ATTACK_DAMAGE, " + shortest_decimal(number_or(e, "attackDamage", 2)) + ")\n";
  s += "                    .add(Attributes.ARMOR, " + shortest_decimal(number_or(e, "armor", 0)) + ");\n";
  s += "        }\n";
  std::string drops;
  int k = 0;
  for (const auto& d : list_member(e, "drops")) {
    if (!d.is_string() || d.get_ref<const std::string&>().empty()) continue;
    const auto& t = d.get_ref<const std::string&>();
    auto colon = t.find(':');
    std::string ns = colon == std::string::npos ? "minecraft" : t.substr(0, colon);
    std::string path = colon == std::string::npos ? t : t.substr(colon + 1);
    // A drop is namespace:path. Without a colon the namespace is minecraft, and anything from a
    // second colon on is cut, so "mymod:gem:extra" names mymod:gem.
    if (auto second = path.find(':'); second != std::string::npos) path.erase(second);
    const auto var = "drop" + std::to_string(k++);
    drops += "            ItemStack " + var + " = new ItemStack(ForgeRegistries.ITEMS.getValue(new ResourceLocation(" +
             lit(ns) + ", " + lit(path) + ")));\n";
    // The isEmpty check keeps a drop whose id yields an empty stack from being spawned.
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
    // A missing or empty sound key writes no override, so the inherited sound stays.
    if (v.empty()) continue;
    s += "        @Override\n";
    s += std::string("        protected net.minecraft.sounds.SoundEvent ") + kind.sig + " { return " + sound_ref(v) + "; }\n";
  }
  const auto goals = snippet(e, "customGoals");
  // hostile adds float, melee attack, stroll, look-at-player and player-target goals at fixed
  // priorities. The customGoals lines follow in the same method, after them when both are present.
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
    // The hurt snippet runs before the damage reaches super.hurt, whose result is then returned.
    s += "            return super.hurt(source, amount);\n";
    s += "        }\n";
  }
  if (auto spawn = snippet(e, "onSpawn"); !spawn.empty()) {
    s += "        @Override\n";
    s += "        public net.minecraft.world.entity.SpawnGroupData finalizeSpawn(net.minecraft.world.level.ServerLevelAccessor "
         "level, net.minecraft.world.DifficultyInstance difficulty, net.minecraft.world.entity.MobSpawnType reason, "
         "net.minecraft.world.entity.SpawnGroupData spawnData, net.minecraft.nbt.CompoundTag dataTag) {\n";
    s += "            net.minecraft.world.entity.SpawnGroupData result = super.finalizeSpawn(level, difficulty, reason, "
         "spawnData, dataTag);\n";
    // The spawn snippet runs after super.finalizeSpawn and can use `result`, which is then
    // returned.
    s += indent_lines(spawn, 12) + "\n";
    s += "            return result;\n";
    s += "        }\n";
  }
  if (auto die = snippet(e, "onDeath"); !die.empty()) {
    s += "        @Override\n";
    s += "        public void die(DamageSource source) {\n";
    // The death snippet runs before super.die.
    s += indent_lines(die, 12) + "\n";
    s += "            super.die(source);\n";
    s += "        }\n";
  }
  // customMethods are inserted last in the class, at member indentation.
  if (auto extra = snippet(e, "customMethods"); !extra.empty()) s += "\n" + indent_lines(extra, 8) + "\n";
  s += "    }\n";
  return s;
}

// Writes two generic renderers once into the main class. ModelEntityRenderer pairs any EntityModel
// with the texture textures/entity/<name>.png. FlatEntityRenderer draws that texture as a single
// quad turned to the camera.
std::string renderer_classes(const Project& p) {
  std::string s;
  s += "\n    @SuppressWarnings(\"unchecked\")\n";
  s += "    public static class ModelEntityRenderer<T extends PathfinderMob> extends MobRenderer<T, EntityModel<T>> {\n";
  s += "        private final ResourceLocation texture;\n";
  s += "        public ModelEntityRenderer(EntityRendererProvider.Context context, EntityModel<T> model, float shadow, String "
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
  // The quad is 0.8 wide and high, lifted 0.4, turned by the camera orientation and then by 180
  // degrees about Y.
  s += "            poseStack.translate(0.0, 0.4, 0.0);\n";
  s += "            poseStack.mulPose(this.entityRenderDispatcher.cameraOrientation());\n";
  s += "            poseStack.mulPose(Axis.YP.rotationDegrees(180.0f));\n";
  s += "            float s = 0.8f;\n";
  s += "            VertexConsumer vc = buffers.getBuffer(RenderType.entityCutoutNoCull(this.texture));\n";
  s += "            Matrix4f pose = poseStack.last().pose();\n";
  s += "            Matrix3f normal = poseStack.last().normal();\n";
  // The bottom corners take v = 1 and the top corners v = 0, so the texture's top row lies along
  // the quad's top edge.
  s += "            vc.vertex(pose, -s / 2, -s / 2, 0).color(255, 255, 255, 255).uv(0, 1).overlayCoords(OverlayTexture.NO_OVERLAY)"
       ".uv2(packedLight).normal(normal, 0, 1, 0).endVertex();\n";
  s += "            vc.vertex(pose, s / 2, -s / 2, 0).color(255, 255, 255, 255).uv(1, 1).overlayCoords(OverlayTexture.NO_OVERLAY)"
       ".uv2(packedLight).normal(normal, 0, 1, 0).endVertex();\n";
  s += "            vc.vertex(pose, s / 2, s / 2, 0).color(255, 255, 255, 255).uv(1, 0).overlayCoords(OverlayTexture.NO_OVERLAY)"
       ".uv2(packedLight).normal(normal, 0, 1, 0).endVertex();\n";
  s += "            vc.vertex(pose, -s / 2, s / 2, 0).color(255, 255, 255, 255).uv(0, 0).overlayCoords(OverlayTexture.NO_OVERLAY)"
       ".uv2(packedLight).normal(normal, 0, 1, 0).endVertex();\n";
  s += "            poseStack.popPose();\n";
  // The base render runs after the pose is popped, so the quad's transform does not reach it.
  s += "            super.render(entity, yaw, partialTicks, poseStack, buffers, packedLight);\n";
  s += "        }\n";
  s += "    }\n";
  return s;
}

}  // namespace

// Fills the entity parts of MainParts: imports, registration fields, attribute and renderer
// events, layer definitions, model and entity classes and spawn eggs. With no entities it writes
// nothing at all and leaves has_entities unchanged.
void java_entities(const Project& p, MainParts& m) {
  if (p.entities.empty()) return;
  for (const char* i : kImports) m.imports_extra += std::string("import ") + i + ";\n";
  m.has_entities = true;
  std::string fields, attributes, renderers, layers, classes;
  for (const auto* e : p.entities) {
    // The sanitized name serves as registry id, texture name and layer id. The entity class is
    // named from it in Pascal case plus "Entity", and the model class adds "Model".
    const auto id = sanitize_identifier(text_or(*e, "name", "entity"), "entity");
    const auto cls = java_class_name(to_pascal_case(id)) + "Entity";
    const auto model_cls = cls + "Model";
    const auto upper = java_class_name(to_upper(id));
    const auto type = text_or(*e, "modelType", "flat");
    const Stock* stock = nullptr;
    for (const auto& st : kStock)
      if (type == st.type) stock = &st;
    // Default hitbox: the stock size for a stock type, 0.8 by 0.8 for flat, 0.8 by 1.5 for custom
    // and 1.0 by 1.0 for anything else.
    std::string width = "1.0f", height = "1.0f";
    if (stock) width = stock->width, height = stock->height;
    if (type == "flat") width = "0.8f", height = "0.8f";
    if (type == "custom") width = "0.8f", height = "1.5f";
    const auto &hw = member(*e, "hitboxWidth"), &hh = member(*e, "hitboxHeight");
    // An explicit hitbox is used only when both width and height are numbers. Otherwise a custom
    // type measures its elements from customModelJson, not from an override file, and keeps 0.8 by
    // 1.5 when there is no extent.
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
    fields += "    public static final RegistryObject<EntityType<" + cls + ">> " + upper + " = ENTITIES.register(" + lit(id) +
              ", () -> EntityType.Builder.of(" + cls + "::new, " + category + ").sized(" + width + ", " + height +
              ").build(" + lit(id) + "));\n";
    attributes += "            event.put(" + upper + ".get(), " + cls + ".createAttributes().build());\n";
    // The flat renderer registration is built up front. It serves unknown types, and custom types
    // whose model text is missing or not JSON.
    const std::string flat = "            event.registerEntityRenderer(" + upper +
                             ".get(), ctx -> new FlatEntityRenderer<>(ctx, " + lit(id) + "));\n";
    std::vector<Anim> anims;
    std::string model_text;
    if (stock) {
      renderers += "            event.registerEntityRenderer(" + upper + ".get(), ctx -> new ModelEntityRenderer<>(ctx, new " +
                   stock->model + "<>(ctx.bakeLayer(ModelLayers." + stock->layer + ")), " + stock->shadow + ", " + lit(id) +
                   "));\n";
    } else if (type == "custom") {
      std::optional<std::string> text = opt_text(*e, "customModelJson");
      // A readable override file named after the id replaces customModelJson.
      if (p.override_dir)
        if (auto over = app::read_file(*p.override_dir / "model_overrides" / (id + ".json"))) text = over;
      Json model;
      bool parsed = false;
      if (text) {
        try {
          model = parse_strict(*text);
          parsed = true;
        } catch (const JsonError&) {
          parsed = false;  // not JSON: the flat sprite stands in for the model
        }
      }
      if (!parsed) {
        renderers += flat;
      } else {
        // A bones array selects bone_model. Any other parsed model becomes an element model, and
        // with no elements that model has no parts.
        model_text = member(model, "bones").is_array() ? bone_model(p, model, *e, cls, model_cls, id, anims)
                                                       : element_model(p, model, cls, model_cls, id);
        layers += "            event.registerLayerDefinition(" + model_cls + ".LAYER_LOCATION, " + model_cls +
                  "::createBodyLayer);\n";
        renderers += "            event.registerEntityRenderer(" + upper + ".get(), ctx -> {\n";
        renderers += "                ModelPart modelPart = ctx.bakeLayer(" + model_cls + ".LAYER_LOCATION);\n";
        // Custom models use a fixed shadow radius of 0.5.
        renderers += "                return new ModelEntityRenderer<>(ctx, new " + model_cls + "(modelPart), 0.5f, " +
                     lit(id) + ");\n";
        renderers += "            });\n";
      }
    } else {
      renderers += flat;
    }
    classes += model_text;
    std::string override_text = snippet(*e, "fullJavaOverride");
    // An override file is read only when the fullJavaOverride snippet is empty. Either text
    // replaces the generated entity class outright. The registration still refers to the entity
    // class by name, and a bone model's setupAnim still refers to its state fields, so the
    // override must provide both.
    if (override_text.empty() && p.override_dir)
      if (auto over = app::read_file(*p.override_dir / "entity_java_overrides" / (id + ".java")))
        override_text = *over;
    classes += override_text.empty() ? entity_class(*e, cls, anims) : "\n" + override_text + "\n";
    const auto& egg = member(*e, "spawnEgg");
    // A spawn egg is registered unless spawnEgg is exactly false. A missing or invalid colour
    // falls back to 10494192 for the primary and 3978097 for the secondary.
    if (!(egg.is_boolean() && !egg.get<bool>()))
      m.spawn_egg_fields += "    public static final RegistryObject<Item> " + upper + "_SPAWN_EGG = ITEMS.register(" +
                            lit(id + "_spawn_egg") + ", () -> new ForgeSpawnEggItem(() -> " + upper + ".get(), " +
                            egg_colour(*e, "spawnEggPrimaryColor", 10494192) + ", " +
                            egg_colour(*e, "spawnEggSecondaryColor", 3978097) + ", new Item.Properties()));\n";
    add_custom_imports(m.custom_imports, snippet(*e, "customImports"));
  }
  // The ENTITIES DeferredRegister is placed before the per-entity RegistryObject fields that
  // register into it.
  m.entity_section = "    public static final DeferredRegister<EntityType<?>> ENTITIES = "
                     "DeferredRegister.create(ForgeRegistries.ENTITY_TYPES, MODID);\n" +
                     fields;
  std::string ev = "\n    @Mod.EventBusSubscriber(modid = " + p.main_class + ".MODID, bus = Mod.EventBusSubscriber.Bus.MOD)\n";
  ev += "    public static class ModEvents {\n";
  ev += "        @SubscribeEvent\n";
  ev += "        public static void registerAttributes(EntityAttributeCreationEvent event) {\n" + attributes + "        }\n";
  ev += "        @SubscribeEvent\n";
  ev += "        public static void registerRenderers(EntityRenderersEvent.RegisterRenderers event) {\n" + renderers +
        "        }\n";
  // registerLayers is written only when at least one custom model class was generated.
  if (!layers.empty()) {
    ev += "        @SubscribeEvent\n";
    ev += "        public static void registerLayers(EntityRenderersEvent.RegisterLayerDefinitions event) {\n" + layers +
          "        }\n";
  }
  ev += "    }\n";
  m.entity_events = ev;
  // The shared renderer classes follow all model and entity classes.
  m.entity_classes = classes + renderer_classes(p);
}

}  // namespace quor::kilnworks
