// Entity model classes generated from exported models (bone hierarchies or element
// lists) and their keyframe animations.
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <tuple>

#include "base/failure.h"
#include "kilngen/java.h"
#include "kilngen/java_util.h"
#include "kilngen/naming.h"
#include "kilngen/template.h"
#include "kilngen/text.h"
#include "util/text.h"

namespace quor::kilngen {

using namespace jtext;

namespace {

// Root bones are depth 0, so up to 65 levels are written; a bone below that is dropped together
// with its whole subtree, which also bounds the recursion.
constexpr int kMaxBoneDepth = 64;  // deeper nesting is a broken export, not a model

// Lowercases ASCII letters and digits, turns every other byte (each byte of a UTF-8 character
// included) into '_', and trims underscores at both ends; e.g. "Walk Cycle!" becomes
// "walk_cycle_", then "walk_cycle". A name with no letter or digit, empty included, gives "anim".
std::string state_name(const std::string& name) {
  std::string s;
  for (unsigned char c : name) {
    s += util::is_ascii_alnum(c) ? util::to_ascii_lower(static_cast<char>(c)) : '_';
  }
  auto b = s.find_first_not_of('_');
  if (b == std::string::npos) return "anim";
  // b is known to exist here, so find_last_not_of also finds a character and the length last - b +
  // 1 is positive.
  return s.substr(b, s.find_last_not_of('_') - b + 1);
}

// Each keyframe line starts with a comma because the lines are pasted directly after the channel's
// target argument in kChannel.
constexpr std::string_view kKeyframe =
    R"T(                , new net.minecraft.client.animation.Keyframe({{time}}, net.minecraft.client.animation.KeyframeAnimations.{{fn}}({{x}}, {{y}}, {{z}}), net.minecraft.client.animation.AnimationChannel.Interpolations.{{interp}})
)T";

constexpr std::string_view kChannel =
    R"T(            .addAnimation({{bone}}, new net.minecraft.client.animation.AnimationChannel(net.minecraft.client.animation.AnimationChannel.Targets.{{target}}
{{keyframes}}            ))
)T";

// {{looping}} is either ".looping()" or empty, so the builder chain stays a single Java
// expression.
constexpr std::string_view kDefinition =
    R"T(        public static final net.minecraft.client.animation.AnimationDefinition {{constant}} = net.minecraft.client.animation.AnimationDefinition.Builder.withLength({{length}}){{looping}}
{{channels}}            .build();
)T";

// Only the first three components are read, each with 0 as the fallback argument to at.
std::string keyframe(double time, const Numbers& vec, const char* fn, bool catmull) {
  return fill(kKeyframe, {{"time", f(time)},
                          {"fn", fn},
                          {"x", f(vec.at(0, 0))},
                          {"y", f(vec.at(1, 0))},
                          {"z", f(vec.at(2, 0))},
                          {"interp", catmull ? "CATMULLROM" : "LINEAR"}});
}

// Case-insensitive substring test: "catmullrom" and "Catmull_Rom" both select CATMULLROM, while
// anything else, empty included, is linear.
bool is_catmull(const std::string& interpolation) { return to_upper(interpolation).find("CATMULL") != std::string::npos; }

// Uses the comma operator to write the target through out_target and return the KeyframeAnimations
// factory. Anything other than scale or position, including empty or unknown text, becomes
// ROTATION with degreeVec.
const char* target_fn(std::string target, const char** out_target) {
  target = to_upper(target);
  if (target == "SCALE") return *out_target = "SCALE", "scaleVec";
  if (target == "POSITION") return *out_target = "POSITION", "posVec";
  return *out_target = "ROTATION", "degreeVec";
}

// The list form: {"animations":[{"name","length","loop","channels":[{"bone","target","keyframes"}]}]}.
std::string list_channels(const std::vector<std::optional<ChannelDoc>>& channels) {
  std::string s;
  for (const auto& ch : channels) {
    // Null channels and null keyframes are skipped; a channel whose keyframes are all null still
    // emits an addAnimation with no keyframes.
    if (!ch) continue;
    const char* target;
    const char* fn = target_fn(ch->target, &target);
    std::string frames;
    for (const auto& kf : ch->keyframes)
      if (kf) frames += keyframe(kf->time, kf->vec, fn, is_catmull(kf->interp));
    s += fill(kChannel, {{"bone", lit(ch->bone)}, {"target", target}, {"keyframes", frames}});
  }
  return s;
}

// The form the studio stores (an exported animation file): {"animations":{"<name>":
// {"animation_length","loop","bones":{"<bone>":{"rotation"|"position"|"scale": <frames>}}}}}
// where frames are a vector, or an object from time text to a vector or {"vector","lerp_mode"}.
std::string keyed_channels(const Members<BoneTracks>& bones) {
  // Per bone, tracks are emitted in the fixed order rotation, position, scale, and only those
  // marked given.
  std::string s;
  for (const auto& [bone, tracks] : bones) {
    for (const auto& [key, track] : {std::pair{"rotation", &tracks.rotation}, std::pair{"position", &tracks.position},
                                     std::pair{"scale", &tracks.scale}}) {
      if (!track->given) continue;
      const char* target;
      // The lowercase key works here because target_fn uppercases its argument, e.g. "position"
      // gives POSITION and posVec.
      const char* fn = target_fn(key, &target);
      std::string lines;
      // A track held at a single vector becomes one linear keyframe at time 0, placed ahead of any
      // timed frames.
      if (track->held) lines = keyframe(0, *track->held, fn, false);
      for (const auto& [t, kf] : track->frames) lines += keyframe(t, kf.vector, fn, is_catmull(kf.lerp_mode));
      s += fill(kChannel, {{"bone", lit(bone)}, {"target", target}, {"keyframes", lines}});
    }
  }
  return s;
}

}  // namespace

// Returns the Java definition text together with one Anim per animation, in the order read_lenient
// yields them.
std::pair<std::string, std::vector<Anim>> entity_animation_code(const Json& doc) {
  std::string defs;
  std::vector<Anim> list;
  // An animation's constant sits beside the model class's own LAYER_LOCATION, and two
  // animations may read alike ("Idle", "idle"): a name already given gets the first free
  // number after it, so every animation keeps its own field.
  std::set<std::string> taken = {"layer_location"};
  for (const auto& [name, a] : read_lenient<AnimationFileDoc>(doc).animations.entries) {
    Anim an;
    an.name = name;
    const auto base = java_class_name(state_name(name));  // a field name: never a leading digit
    an.state = base;
    // A state already in the set is retried with "_2", "_3" and so on until insert succeeds, so
    // two names that sanitize alike, or that reach "layer_location", get distinct fields.
    for (int n = 2; !taken.insert(an.state).second; ++n) an.state = base + "_" + std::to_string(n);
    an.constant = java_class_name(to_upper(an.state));
    // Plain substring match on the state, so "running" or "walk_cycle" counts too. Such animations
    // are driven by limb swing in setupAnim instead of an entity state.
    for (const char* w : {"fahren", "walk", "lauf", "run", "drive", "move"})
      if (an.state.find(w) != std::string::npos) an.walk = true;
    defs += fill(kDefinition, {{"constant", an.constant},
                               {"length", f(a.length.value_or(a.animation_length.value_or(1)))},
                               {"looping", a.loop ? ".looping()" : ""},
                               {"channels", a.channels ? list_channels(*a.channels) : keyed_channels(a.bones)}});
    list.push_back(an);
  }
  return {defs, list};
}

namespace {

constexpr std::string_view kBonePart = R"T(            PartDefinition {{var}} = {{parent}}.addOrReplaceChild({{name}}, {{cubes}}, {{pose}});
)T";

constexpr std::string_view kOffset = "PartPose.offset({{x}}, {{y}}, {{z}})";
constexpr std::string_view kOffsetAndRotation = "PartPose.offsetAndRotation({{x}}, {{y}}, {{z}}, {{rx}}, {{ry}}, {{rz}})";

// A part's pose; the rotation only when there is one.
std::string pose_text(const std::string& x, const std::string& y, const std::string& z, bool rotated, const std::string& rx,
                      const std::string& ry, const std::string& rz) {
  // Takes preformatted text so element_model can pass rotations rounded to 4 decimals while bone
  // models pass them through f.
  if (!rotated) return fill(kOffset, {{"x", x}, {"y", y}, {"z", z}});
  return fill(kOffsetAndRotation, {{"x", x}, {"y", y}, {"z", z}, {"rx", rx}, {"ry", ry}, {"rz", rz}});
}

std::string part_pose(double x, double y, double z, double rx, double ry, double rz) {
  // Any nonzero rotation component selects offsetAndRotation; all zeros give the shorter offset
  // pose.
  return pose_text(f(x), f(y), f(z), rx != 0 || ry != 0 || rz != 0, f(rx), f(ry), f(rz));
}

constexpr std::string_view kAddBox = "addBox({{x}}, {{y}}, {{z}}, {{w}}, {{h}}, {{d}}{{deformation}})";

// An inflate of 0 and an absent inflate produce the same code, with no CubeDeformation argument.
std::string add_box(double x, double y, double z, double w, double h, double d, const std::optional<double>& inflate) {
  return fill(kAddBox, {{"x", f(x)},
                        {"y", f(y)},
                        {"z", f(z)},
                        {"w", f(w)},
                        {"h", f(h)},
                        {"d", f(d)},
                        {"deformation", inflate && *inflate != 0 ? ", new CubeDeformation(" + f(*inflate) + ")" : ""}});
}

constexpr std::string_view kBoneCube = ".texOffs({{u}}, {{v}}).{{box}}";

// Depth-first walk: counter is shared by reference across all root bones, so every part variable
// (p0, p1, ...) is unique within the model. A parent's line is appended before its children's
// lines, which refer to that variable.
void entity_model_code(const Bone& bone, const std::string& parent, int& counter, std::string& out, int depth) {
  if (depth > kMaxBoneDepth) return;
  // The counter advances before the children are visited, so a parent always has a lower number
  // than its descendants.
  const std::string var = "p" + std::to_string(counter++);
  std::string cubes = "CubeListBuilder.create()";
  for (const auto& c : bone.cubes) {
    // Null cubes are skipped; tex offsets are written as whole numbers.
    if (!c) continue;
    const auto& o = c->origin;
    const auto& sz = c->size;
    cubes += fill(kBoneCube,
                  {{"u", std::to_string(c->tex_offs.whole_at(0))},
                   {"v", std::to_string(c->tex_offs.whole_at(1))},
                   {"box", add_box(o.at(0, 0), o.at(1, 0), o.at(2, 0), sz.at(0, 0), sz.at(1, 0), sz.at(2, 0), c->inflate)}});
  }
  const auto& pp = bone.pose;
  out += fill(kBonePart, {{"var", var},
                          {"parent", parent},
                          {"name", lit(bone.name)},
                          {"cubes", cubes},
                          {"pose", part_pose(pp.x, pp.y, pp.z, pp.rx, pp.ry, pp.rz)}});
  // Children stay raw JSON and are read one at a time; a non-array children value and non-object
  // entries are ignored.
  if (bone.children.is_array())
    for (const auto& child : bone.children)
      if (child.is_object()) entity_model_code(read_lenient<Bone>(child), var, counter, out, depth + 1);
}

constexpr std::string_view kLayerField =
    R"T(        public static final ModelLayerLocation LAYER_LOCATION = new ModelLayerLocation(new ResourceLocation("{{mod_id}}", {{id}}), "main");
)T";

// setupAnim first resets every part to its initial pose, so the animate calls that follow apply to
// a fresh pose each frame.
constexpr std::string_view kBoneModel = R"T(
    public static class {{model}} extends net.minecraft.client.model.HierarchicalModel<{{cls}}> {
{{layer}}        private final ModelPart root;
{{definitions}}        public {{model}}(ModelPart root) {
            this.root = root;
        }
        public static LayerDefinition createBodyLayer() {
            MeshDefinition meshdefinition = new MeshDefinition();
            PartDefinition partdefinition = meshdefinition.getRoot();
{{parts}}            return LayerDefinition.create(meshdefinition, {{tex_width}}, {{tex_height}});
        }
        @Override
        public ModelPart root() {
            return this.root;
        }
        @Override
        public void setupAnim({{cls}} entity, float limbSwing, float limbSwingAmount, float ageInTicks, float netHeadYaw, float headPitch) {
            this.root().getAllParts().forEach(net.minecraft.client.model.geom.ModelPart::resetPose);
{{animate}}        }
    }
)T";

constexpr std::string_view kAnimateWalk = R"T(            this.animateWalk({{constant}}, limbSwing, limbSwingAmount, 2.0f, 2.5f);
)T";

// The generated text reads a field named after the state plus "State" on the entity, so the entity
// class has to declare one per animation state.
constexpr std::string_view kAnimate = R"T(            this.animate(entity.{{state}}State, {{constant}}, ageInTicks);
)T";

}  // namespace

// Root bones hang off "partdefinition", the mesh root variable declared in kBoneModel. anims is
// assigned only when animation text is present; otherwise it is returned to the caller as it came
// in.
std::string bone_model(const Project& p, const BoneModelDoc& doc, const EntityDoc& entity, const std::string& cls,
                       const std::string& model_cls, const std::string& id, std::vector<Anim>& anims, JavaNames& names,
                       const std::string& owner) {
  std::string parts;
  int counter = 0;
  if (doc.bones)
    for (const auto& bone : *doc.bones)
      if (bone) entity_model_code(*bone, "partdefinition", counter, parts, 0);
  std::string defs;
  if (const auto& text = entity.animations_json; text && !text->empty()) {
    // Text that fails strict parsing is replaced by an empty Json value, which is then read as the
    // animation document.
    Json anim_doc = value_or_fallback<Json>("animation text that is not JSON: the model stands still", Json(),
                                            [&] { return parse_strict(*text); });
    std::tie(defs, anims) = entity_animation_code(anim_doc);
  }
  const std::string scope = "class " + model_cls;
  // The model's own members are claimed first, so an animation constant that clashes with
  // LAYER_LOCATION or root throws and names that animation.
  for (const char* own : {"LAYER_LOCATION", "root"}) names.field(scope, own, JavaNames::kGenerated);
  std::string animate;
  for (const auto& a : anims) {
    names.field(scope, a.constant, owner + " animation '" + a.name + "'");
    animate += a.walk ? fill(kAnimateWalk, {{"constant", a.constant}})
                      : fill(kAnimate, {{"state", a.state}, {"constant", a.constant}});
  }
  return fill(kBoneModel, {{"model", model_cls},
                           {"cls", cls},
                           {"layer", fill(kLayerField, {{"mod_id", p.mod_id}, {"id", lit(id)}})},
                           {"definitions", defs},
                           {"parts", parts},
                           {"tex_width", std::to_string(texture_dimension(doc.tex_width, 64))},
                           {"tex_height", std::to_string(texture_dimension(doc.tex_height, 64))},
                           {"animate", animate}});
}

namespace {

std::pair<int64_t, int64_t> element_texture_size(const ElementModelDoc& model) {
  // The resolution is used when given; otherwise the texture size is used.
  const auto& size = model.resolution.given ? model.resolution : model.texture_size;
  return {texture_dimension(size.width, 64), texture_dimension(size.height, 64)};
}

constexpr std::string_view kElementModel = R"T(
    public static class {{model}} extends EntityModel<{{cls}}> {
{{layer}}{{fields}}        public {{model}}(ModelPart root) {
{{ctor}}        }
        public static LayerDefinition createBodyLayer() {
            MeshDefinition meshdefinition = new MeshDefinition();
            PartDefinition partdefinition = meshdefinition.getRoot();
{{parts}}            return LayerDefinition.create(meshdefinition, {{tex_width}}, {{tex_height}});
        }
        @Override
        public void setupAnim({{cls}} entity, float limbSwing, float limbSwingAmount, float ageInTicks, float netHeadYaw, float headPitch) {
{{animate}}        }
        @Override
        public void renderToBuffer(PoseStack poseStack, VertexConsumer buffer, int packedLight, int packedOverlay, float red, float green, float blue, float alpha) {
{{renders}}        }
    }
)T";

constexpr std::string_view kElementPart = R"T(        private final ModelPart {{name}};
)T";
constexpr std::string_view kElementCtor = R"T(            this.{{name}} = root.getChild("{{name}}");
)T";
constexpr std::string_view kElementDefinition =
    R"T(            PartDefinition {{name}} = partdefinition.addOrReplaceChild("{{name}}", CubeListBuilder.create().texOffs({{u}}, {{v}}).{{box}}, {{pose}});
)T";
constexpr std::string_view kElementRender = R"T(            this.{{name}}.render(poseStack, buffer, packedLight, packedOverlay);
)T";
constexpr std::string_view kSwing =
    R"T(            this.{{name}}.xRot = net.minecraft.util.Mth.cos(limbSwing * 0.6662f) * {{reach}} * limbSwingAmount * {{sign}}f;
)T";
constexpr std::string_view kLook = R"T(            this.{{name}}.yRot = netHeadYaw * 0.017453292f;
            this.{{name}}.xRot = headPitch * 0.017453292f;
)T";

}  // namespace

// Each element adds five aligned pieces: a field, its lookup in the constructor, a part
// definition, a render call, and possibly a swing or look line. i counts every slot, null ones
// included.
std::string element_model(const Project& p, const Json& model, const std::string& cls, const std::string& model_cls,
                          const std::string& id, JavaNames& names, const std::string& owner) {
  names.field("class " + model_cls, "LAYER_LOCATION", JavaNames::kGenerated);
  const auto doc = read_lenient<ElementModelDoc>(model);
  auto [tw, th] = element_texture_size(doc);
  std::string fields, ctor, parts, renders, anim;
  int legs = 0, arms = 0;
  int64_t i = 0;
  for (const auto& slot : doc.elements) {
    if (!slot) {
      // Null slots still advance i, so later elements keep their positional names and default UVs.
      ++i;
      continue;
    }
    const auto& el = *slot;
    // Letters, digits and '_' are kept in lowercase, anything else becomes '_', and the index is
    // appended, so "Left Leg" at slot 3 becomes "left_leg_3" before java_class_name is applied.
    // The index keeps two elements of the same name apart.
    std::string raw = el.name.value_or("cube" + std::to_string(i)), name;
    for (unsigned char c : raw) {
      name += util::is_ascii_alnum(c) || c == '_' ? util::to_ascii_lower(static_cast<char>(c)) : '_';
    }
    name = java_class_name(name + "_" + std::to_string(i));
    names.field("class " + model_cls, name, owner + " model part '" + raw + "'");
    double fx = el.from.at(0, 0), fy = el.from.at(1, 0), fz = el.from.at(2, 0);
    // A missing "to" component falls back to 16, while "from" and "origin" components fall back to
    // 0.
    double tx = el.to.at(0, 16), ty = el.to.at(1, 16), tz = el.to.at(2, 16);
    double ox = el.origin.at(0, 0), oy = el.origin.at(1, 0), oz = el.origin.at(2, 0);
    const std::string box = add_box(ox - tx, oy - ty, fz - oz, tx - fx, ty - fy, tz - fz, el.inflate);
    // Without uv, elements are laid out on a grid eight pixels apart; e.g. i = 10 with a width of
    // 64 gives u = 80 % 64 = 16 and v = 8 % th.
    int64_t u = el.uv.list ? el.uv.whole_at(0) : (i * 8) % tw;
    int64_t v = el.uv.list ? el.uv.whole_at(1) : ((i / 8) * 8) % th;
    const double kPi = 3.14159265358979323846;
    // Degrees are turned into radians; x and y are negated and z is not.
    double xr = -el.rotation.at(0, 0) * kPi / 180, yr = -el.rotation.at(1, 0) * kPi / 180,
           zr = el.rotation.at(2, 0) * kPi / 180;
    const std::string pose = pose_text(f(-ox), f(24 - oy), f(oz), xr != 0 || yr != 0 || zr != 0, ff(xr, 4), ff(yr, 4),
                                       ff(zr, 4));
    fields += fill(kElementPart, {{"name", name}});
    ctor += fill(kElementCtor, {{"name", name}});
    parts += fill(kElementDefinition,
                  {{"name", name}, {"u", std::to_string(u)}, {"v", std::to_string(v)}, {"box", box}, {"pose", pose}});
    renders += fill(kElementRender, {{"name", name}});
    // The final field name is tested for "leg", then "arm", then "head", and only the first match
    // applies. Legs and arms keep separate counters, so the first, third, ... of each swing with
    // sign 1 and the others with -1.
    if (name.find("leg") != std::string::npos)
      anim += fill(kSwing, {{"name", name}, {"reach", "1.4f"}, {"sign", legs++ % 2 == 0 ? "1" : "-1"}});
    else if (name.find("arm") != std::string::npos)
      anim += fill(kSwing, {{"name", name}, {"reach", "1.0f"}, {"sign", arms++ % 2 == 0 ? "1" : "-1"}});
    else if (name.find("head") != std::string::npos)
      anim += fill(kLook, {{"name", name}});
    ++i;
  }
  return fill(kElementModel, {{"model", model_cls},
                              {"cls", cls},
                              {"layer", fill(kLayerField, {{"mod_id", p.mod_id}, {"id", lit(id)}})},
                              {"fields", fields},
                              {"ctor", ctor},
                              {"parts", parts},
                              {"tex_width", std::to_string(tw)},
                              {"tex_height", std::to_string(th)},
                              {"animate", anim},
                              {"renders", renders}});
}

// Width and height of the boxes of an element model, in pixels; none without boxes.
std::optional<std::pair<double, double>> model_extent(const EntityDoc& entity) {
  // Absent or empty text means no extent.
  const auto& text = entity.custom_model_json;
  if (!text || text->empty()) return std::nullopt;
  // Text that fails strict parsing is replaced by an empty Json value, which is then read as the
  // model.
  Json m = value_or_fallback<Json>("a model that is not JSON has no extent: the type's default hitbox applies", Json(),
                                   [&] { return parse_strict(*text); });
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // Starting at plus and minus infinity lets the first corner read set both bounds.
  double lo[3] = {kInf, kInf, kInf}, hi[3] = {-kInf, -kInf, -kInf};
  bool any = false;
  for (const auto& el : read_lenient<ElementModelDoc>(m).elements) {
    // Only elements that have both a from list and a to list count toward the extent.
    if (!el || !el->from.list || !el->to.list) continue;
    any = true;
    for (int k = 0; k < 3; ++k)
      for (const Numbers* corner : {&el->from, &el->to}) {
        double c = corner->at(static_cast<size_t>(k), 0);
        lo[k] = std::min(lo[k], c);
        hi[k] = std::max(hi[k], c);
      }
  }
  if (!any) return std::nullopt;
  // The width is the larger of the x and z spans, in blocks of 16 pixels, and the height is the y
  // span; each is at least 0.3. E.g. from (0,0,0) to (16,32,8) gives (1.0, 2.0).
  return std::pair{std::max(std::max(hi[0] - lo[0], hi[2] - lo[2]) / 16, 0.3), std::max((hi[1] - lo[1]) / 16, 0.3)};
}

}  // namespace quor::kilngen
