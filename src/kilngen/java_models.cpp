// Entity model classes generated from exported models (bone hierarchies or element
// lists) and their keyframe animations.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "base/failure.h"
#include "kilngen/java.h"
#include "kilngen/java_util.h"
#include "kilngen/naming.h"
#include "kilngen/text.h"

namespace quor::kilngen {

using namespace jtext;

namespace {

constexpr int kMaxBoneDepth = 64;  // deeper nesting is a broken export, not a model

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

std::string keyframe(double time, const Json& vec, const char* fn, bool catmull) {
  return "                , new net.minecraft.client.animation.Keyframe(" + f(time) +
         ", net.minecraft.client.animation.KeyframeAnimations." + fn + "(" + f(at(vec, 0, 0)) + ", " + f(at(vec, 1, 0)) +
         ", " + f(at(vec, 2, 0)) + "), net.minecraft.client.animation.AnimationChannel.Interpolations." +
         (catmull ? "CATMULLROM" : "LINEAR") + ")\n";
}

const char* target_fn(std::string target, const char** out_target) {
  target = to_upper(target);
  if (target == "SCALE") return *out_target = "SCALE", "scaleVec";
  if (target == "POSITION") return *out_target = "POSITION", "posVec";
  return *out_target = "ROTATION", "degreeVec";
}

std::string channel_head(const std::string& bone, const char* target) {
  return "            .addAnimation(" + lit(bone) +
         ", new net.minecraft.client.animation.AnimationChannel(net.minecraft.client.animation.AnimationChannel.Targets." +
         target + "\n";
}

// The list form: {"animations":[{"name","length","loop","channels":[{"bone","target","keyframes"}]}]}.
std::string list_channels(const Json& anim) {
  std::string s;
  const auto& channels = member(anim, "channels");
  if (!channels.is_array()) return s;
  for (const auto& ch : channels) {
    if (!ch.is_object()) continue;
    const char* target;
    const char* fn = target_fn(text_or(ch, "target", "ROTATION"), &target);
    s += channel_head(text_or(ch, "bone", "bone"), target);
    const auto& kfs = member(ch, "keyframes");
    if (kfs.is_array())
      for (const auto& kf : kfs) {
        if (!kf.is_object()) continue;
        const bool catmull = to_upper(text_or(kf, "interp", "")).find("CATMULL") != std::string::npos;
        s += keyframe(num(member(kf, "time"), 0), member(kf, "vec"), fn, catmull);
      }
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
  if (!bones.is_object()) return s;
  for (const auto& [bone, tracks] : bones.items()) {
    if (!tracks.is_object()) continue;
    for (const char* key : {"rotation", "position", "scale"}) {
      const auto& frames = member(tracks, key);
      if (!frames.is_array() && !frames.is_object()) continue;
      const char* target;
      const char* fn = target_fn(key, &target);
      s += channel_head(bone, target);
      if (frames.is_array()) {
        s += keyframe(0, frames, fn, false);
      } else {
        for (const auto& [time, frame] : frames.items()) {
          char* end = nullptr;
          double t = std::strtod(time.c_str(), &end);
          if (end == time.c_str() || !std::isfinite(t)) continue;  // not a time: skipped
          const Json& vec = frame.is_object() ? member(frame, "vector") : frame;
          const bool catmull = frame.is_object() &&
                               to_upper(text_or(frame, "lerp_mode", "")).find("CATMULL") != std::string::npos;
          s += keyframe(t, vec, fn, catmull);
        }
      }
      s += "            ))\n";
    }
  }
  return s;
}

}  // namespace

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
    an.name = name;
    an.state = java_class_name(state_name(name));  // a field name: never a leading digit
    an.constant = java_class_name(to_upper(an.state));
    for (const char* w : {"fahren", "walk", "lauf", "run", "drive", "move"})
      if (an.state.find(w) != std::string::npos) an.walk = true;
    double length = num(member(*a, "length"), num(member(*a, "animation_length"), 1));
    defs += "        public static final net.minecraft.client.animation.AnimationDefinition " + an.constant +
            " = net.minecraft.client.animation.AnimationDefinition.Builder.withLength(" + f(length) + ")";
    if (flag(*a, "loop")) defs += ".looping()";
    defs += "\n";
    defs += member(*a, "channels").is_array() ? list_channels(*a) : keyed_channels(*a);
    defs += "            .build();\n";
    list.push_back(an);
  }
  return {defs, list};
}

namespace {

void entity_model_code(const Json& bone, const std::string& parent, int& counter, std::string& out, int depth) {
  if (depth > kMaxBoneDepth) return;
  const std::string var = "p" + std::to_string(counter++);
  std::string cubes = "CubeListBuilder.create()";
  const auto& list = member(bone, "cubes");
  if (list.is_array())
    for (const auto& c : list) {
      if (!c.is_object()) continue;
      const auto& uv = member(c, "texOffs");
      const auto& o = member(c, "origin");
      const auto& sz = member(c, "size");
      cubes += ".texOffs(" + std::to_string(uv.is_array() && !uv.empty() ? cut(uv[0]) : 0) + ", " +
               std::to_string(uv.is_array() && uv.size() > 1 ? cut(uv[1]) : 0) + ")";
      cubes += ".addBox(" + f(at(o, 0, 0)) + ", " + f(at(o, 1, 0)) + ", " + f(at(o, 2, 0)) + ", " + f(at(sz, 0, 0)) + ", " +
               f(at(sz, 1, 0)) + ", " + f(at(sz, 2, 0));
      const auto& inflate = member(c, "inflate");
      if (inflate.is_number() && inflate.get<double>() != 0)
        cubes += ", new CubeDeformation(" + f(inflate.get<double>()) + ")";
      cubes += ")";
    }
  const auto& pose = member(bone, "pose");
  double x = num(member(pose, "x"), 0), y = num(member(pose, "y"), 0), z = num(member(pose, "z"), 0);
  double rx = num(member(pose, "rx"), 0), ry = num(member(pose, "ry"), 0), rz = num(member(pose, "rz"), 0);
  std::string pp = rx != 0 || ry != 0 || rz != 0 ? "PartPose.offsetAndRotation(" + f(x) + ", " + f(y) + ", " + f(z) + ", " +
                                                       f(rx) + ", " + f(ry) + ", " + f(rz) + ")"
                                                 : "PartPose.offset(" + f(x) + ", " + f(y) + ", " + f(z) + ")";
  out += "            PartDefinition " + var + " = " + parent + ".addOrReplaceChild(" + lit(text_or(bone, "name", "bone")) +
         ", " + cubes + ", " + pp + ");\n";
  const auto& children = member(bone, "children");
  if (children.is_array())
    for (const auto& child : children)
      if (child.is_object()) entity_model_code(child, var, counter, out, depth + 1);
}

std::string layer_field(const std::string& main, const std::string& id) {
  return "        public static final ModelLayerLocation LAYER_LOCATION = new ModelLayerLocation(new ResourceLocation(" +
         main + ".MODID, " + lit(id) + "), \"main\");\n";
}

}  // namespace

std::string bone_model(const Project& p, const Json& model, const EntityDoc& entity, const std::string& cls,
                       const std::string& model_cls, const std::string& id, std::vector<Anim>& anims, JavaNames& names,
                       const std::string& owner) {
  const auto tw = texture_dimension(member(model, "texWidth"), 64), th = texture_dimension(member(model, "texHeight"), 64);
  std::string parts;
  int counter = 0;
  for (const auto& bone : list_member(model, "bones"))
    if (bone.is_object()) entity_model_code(bone, "partdefinition", counter, parts, 0);
  std::string defs;
  if (const auto& text = entity.animations_json; text && !text->empty()) {
    Json doc = value_or_fallback<Json>("animation text that is not JSON: the model stands still", Json(),
                                       [&] { return parse_strict(*text); });
    std::tie(defs, anims) = entity_animation_code(doc);
  }
  const std::string scope = "class " + model_cls;
  for (const char* own : {"LAYER_LOCATION", "root"}) names.field(scope, own, JavaNames::kGenerated);
  for (const auto& a : anims) names.field(scope, a.constant, owner + " animation '" + a.name + "'");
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
  s += "            this.root().getAllParts().forEach(net.minecraft.client.model.geom.ModelPart::resetPose);\n";
  for (const auto& a : anims)
    s += a.walk ? "            this.animateWalk(" + a.constant + ", limbSwing, limbSwingAmount, 2.0f, 2.5f);\n"
                : "            this.animate(entity." + a.state + "State, " + a.constant + ", ageInTicks);\n";
  s += "        }\n";
  s += "    }\n";
  return s;
}

namespace {

std::pair<int64_t, int64_t> element_texture_size(const Json& model) {
  const Json* src = &member(model, "resolution");
  if (!src->is_object() && !src->is_array()) src = &member(model, "texture_size");
  const Json& w = src->is_object() ? member(*src, "width") : (src->is_array() && !src->empty() ? (*src)[0] : Json());
  const Json& h = src->is_object() ? member(*src, "height") : (src->is_array() && src->size() > 1 ? (*src)[1] : Json());
  return {texture_dimension(w, 64), texture_dimension(h, 64)};
}

}  // namespace

std::string element_model(const Project& p, const Json& model, const std::string& cls, const std::string& model_cls,
                          const std::string& id, JavaNames& names, const std::string& owner) {
  names.field("class " + model_cls, "LAYER_LOCATION", JavaNames::kGenerated);
  auto [tw, th] = element_texture_size(model);
  std::string fields, ctor, parts, renders, anim;
  int legs = 0, arms = 0;
  int64_t i = 0;
  for (const auto& el : list_member(model, "elements")) {
    if (!el.is_object()) {
      ++i;
      continue;
    }
    std::string raw = text_or(el, "name", "cube" + std::to_string(i)), name;
    for (unsigned char c : raw) {
      bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
      name += ok ? static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) : '_';
    }
    name = java_class_name(name + "_" + std::to_string(i));
    names.field("class " + model_cls, name, owner + " model part '" + raw + "'");
    const auto &from = member(el, "from"), &to = member(el, "to"), &origin = member(el, "origin");
    double fx = at(from, 0, 0), fy = at(from, 1, 0), fz = at(from, 2, 0);
    double tx = at(to, 0, 16), ty = at(to, 1, 16), tz = at(to, 2, 16);
    double ox = at(origin, 0, 0), oy = at(origin, 1, 0), oz = at(origin, 2, 0);
    std::string box = "addBox(" + f(ox - tx) + ", " + f(oy - ty) + ", " + f(fz - oz) + ", " + f(tx - fx) + ", " +
                      f(ty - fy) + ", " + f(tz - fz);
    const auto& inflate = member(el, "inflate");
    if (inflate.is_number() && inflate.get<double>() != 0) box += ", new CubeDeformation(" + f(inflate.get<double>()) + ")";
    box += ")";
    const auto& uv = member(el, "uv");
    int64_t u = uv.is_array() ? (uv.empty() ? 0 : cut(uv[0])) : (i * 8) % tw;
    int64_t v = uv.is_array() ? (uv.size() > 1 ? cut(uv[1]) : 0) : ((i / 8) * 8) % th;
    const auto& rot = member(el, "rotation");
    const double kPi = 3.14159265358979323846;
    double xr = -at(rot, 0, 0) * kPi / 180, yr = -at(rot, 1, 0) * kPi / 180, zr = at(rot, 2, 0) * kPi / 180;
    std::string pivot = f(-ox) + ", " + f(24 - oy) + ", " + f(oz);
    std::string pose = xr != 0 || yr != 0 || zr != 0 ? "PartPose.offsetAndRotation(" + pivot + ", " + ff(xr, 4) + ", " +
                                                           ff(yr, 4) + ", " + ff(zr, 4) + ")"
                                                     : "PartPose.offset(" + pivot + ")";
    fields += "        private final ModelPart " + name + ";\n";
    ctor += "            this." + name + " = root.getChild(\"" + name + "\");\n";
    parts += "            PartDefinition " + name + " = partdefinition.addOrReplaceChild(\"" + name +
             "\", CubeListBuilder.create().texOffs(" + std::to_string(u) + ", " + std::to_string(v) + ")." + box + ", " +
             pose + ");\n";
    renders += "            this." + name + ".render(poseStack, buffer, packedLight, packedOverlay);\n";
    if (name.find("leg") != std::string::npos)
      anim += "            this." + name +
              ".xRot = net.minecraft.util.Mth.cos(limbSwing * 0.6662f) * 1.4f * limbSwingAmount * " +
              (legs++ % 2 == 0 ? "1" : "-1") + "f;\n";
    else if (name.find("arm") != std::string::npos)
      anim += "            this." + name +
              ".xRot = net.minecraft.util.Mth.cos(limbSwing * 0.6662f) * 1.0f * limbSwingAmount * " +
              (arms++ % 2 == 0 ? "1" : "-1") + "f;\n";
    else if (name.find("head") != std::string::npos)
      anim += "            this." + name + ".yRot = netHeadYaw * 0.017453292f;\n            this." + name +
              ".xRot = headPitch * 0.017453292f;\n";
    ++i;
  }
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
std::optional<std::pair<double, double>> model_extent(const EntityDoc& entity) {
  const auto& text = entity.custom_model_json;
  if (!text || text->empty()) return std::nullopt;
  Json m = value_or_fallback<Json>("a model that is not JSON has no extent: the type's default hitbox applies", Json(),
                                   [&] { return parse_strict(*text); });
  double lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
  bool any = false;
  for (const auto& el : list_member(m, "elements")) {
    const auto &from = member(el, "from"), &to = member(el, "to");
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
  return std::pair{std::max(std::max(hi[0] - lo[0], hi[2] - lo[2]) / 16, 0.3), std::max((hi[1] - lo[1]) / 16, 0.3)};
}

}  // namespace quor::kilngen
