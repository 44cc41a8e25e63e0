#pragma once
// The generator's typed view of an entity of a studio document, read the same forgiving way
// as the other elements (kilngen/doc.h).
#include <optional>
#include <string>
#include <vector>

#include "kilngen/doc.h"

namespace quor::kilngen {

// The sound names an entity gives for its three sound events; empty keeps the game's.
struct EntitySounds {
  std::string ambient, hurt, death;
};

// One goal the entity editor's goal list switched on; its Java line is already part of
// `customGoals`, the kind tells what the class must be for that line to compile, and the
// parameters what the line was made of (the tempt goal's item).
struct GoalChoice {
  std::string kind;
  Json params;
};

struct EntityDoc {
  std::optional<std::string> name, display_name;
  std::optional<DocText> texture_url;
  bool hostile = false;
  double health = 20, speed = 0.25, attack_damage = 2, armor = 0;
  std::string model_type = "flat";
  std::optional<double> hitbox_width, hitbox_height;
  std::optional<std::string> custom_model_json, animations_json;
  std::vector<std::string> drops;  // the texts of "drops"
  EntitySounds sounds;
  Snippet on_spawn, on_death, on_tick, on_hurt, custom_goals, custom_methods, custom_imports, full_java_override;
  bool spawn_egg = true;  // only JSON false leaves the egg out
  std::string egg_primary, egg_secondary;
  std::optional<std::string> spawn_egg_tab;  // a tab reference; the egg is listed there
  std::vector<GoalChoice> ai_goals;
};

// --- models and animations of custom entities (files exported by model editors) ----------

// Numbers of a model file by position ([x, y, z], [u, v]); an entry that is not a number is
// missing and takes the caller's default.
struct Numbers {
  bool list = false;  // the value was a list at all
  std::vector<std::optional<double>> entries;
  double at(size_t i, double def) const { return i < entries.size() && entries[i] ? *entries[i] : def; }
  // The entry cut to a Java int; 0 when it is missing.
  int64_t whole_at(size_t i) const;
};
template <>
struct Lenient<Numbers> {
  static bool read(const Json& v, Numbers& out);
};

struct ModelCube {
  Numbers tex_offs, origin, size;
  std::optional<double> inflate;
};

struct BonePose {
  double x = 0, y = 0, z = 0, rx = 0, ry = 0, rz = 0;
};

struct Bone {
  std::string name = "bone";
  std::vector<std::optional<ModelCube>> cubes;
  BonePose pose;
  // Read one level at a time while the bones are walked, so the depth of a broken export
  // never reaches the reader.
  Json children;
};

// A model is a bone model when it has a list of bones, an element model otherwise.
struct BoneModelDoc {
  Json tex_width, tex_height;  // texture_dimension decides what counts
  std::optional<std::vector<std::optional<Bone>>> bones;
};

struct ModelElement {
  std::optional<std::string> name;
  Numbers from, to, origin, uv, rotation;
  std::optional<double> inflate;
};

// The size of a model's texture, given as {"width", "height"} or as [width, height]. The two
// values stay as stored (texture_dimension decides what counts); a value of another shape is
// not given at all.
struct TextureSize {
  bool given = false;
  Json width, height;
};
template <>
struct Lenient<TextureSize> {
  static bool read(const Json& v, TextureSize& out);
};

struct ElementModelDoc {
  TextureSize resolution, texture_size;  // the first one given counts
  std::vector<std::optional<ModelElement>> elements;
};

struct KeyframeDoc {
  double time = 0;
  Numbers vec;
  std::string interp;
};

struct ChannelDoc {
  std::string target = "ROTATION", bone = "bone";
  std::vector<std::optional<KeyframeDoc>> keyframes;
};

// A frame of the keyed form given as an object ({"vector", "lerp_mode"}).
struct KeyedFrame {
  Numbers vector;
  std::string lerp_mode;
};

// One track of a bone in the keyed form: a vector held for the whole animation, or frames
// by time, from an object whose keys are the times as text and whose values are a vector or
// a KeyedFrame. A key that is not a finite number is no frame; a frame given as a bare
// vector has no lerp mode.
struct Track {
  std::optional<Numbers> held;
  std::vector<std::pair<double, KeyedFrame>> frames;
  bool given = false;  // a vector or an object at all
};
template <>
struct Lenient<Track> {
  static bool read(const Json& v, Track& out);
};

struct BoneTracks {
  Track rotation, position, scale;
};

struct AnimationDoc {
  std::optional<std::string> name;
  std::optional<double> length, animation_length;
  bool loop = false;
  std::optional<std::vector<std::optional<ChannelDoc>>> channels;  // the list form
  Members<BoneTracks> bones;                                       // the keyed form
};

// The animations of an animation file with their names: a list of animations that name
// themselves ("anim" when one does not), or an object from name to animation whose own
// name, when it has one, wins over the key. Entries that are not objects are left out.
struct NamedAnimations {
  Members<AnimationDoc> entries;
};
template <>
struct Lenient<NamedAnimations> {
  static bool read(const Json& v, NamedAnimations& out);
};

struct AnimationFileDoc {
  NamedAnimations animations;
};

}  // namespace quor::kilngen

namespace quor {

template <>
struct Record<kilngen::ModelCube> {
  using T = kilngen::ModelCube;
  static constexpr std::string_view name = "model cube";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("texOffs", &T::tex_offs), field("origin", &T::origin),
                                                 field("size", &T::size), field("inflate", &T::inflate));
};

template <>
struct Record<kilngen::BonePose> {
  using T = kilngen::BonePose;
  static constexpr std::string_view name = "bone pose";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("x", &T::x), field("y", &T::y), field("z", &T::z),
                                                 field("rx", &T::rx), field("ry", &T::ry), field("rz", &T::rz));
};

template <>
struct Record<kilngen::Bone> {
  using T = kilngen::Bone;
  static constexpr std::string_view name = "bone";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("name", &T::name), field("cubes", &T::cubes), field("pose", &T::pose),
                                                 field("children", &T::children));
};

template <>
struct Record<kilngen::BoneModelDoc> {
  using T = kilngen::BoneModelDoc;
  static constexpr std::string_view name = "bone model";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("texWidth", &T::tex_width), field("texHeight", &T::tex_height),
                                                 field("bones", &T::bones));
};

template <>
struct Record<kilngen::ModelElement> {
  using T = kilngen::ModelElement;
  static constexpr std::string_view name = "model element";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("name", &T::name), field("from", &T::from), field("to", &T::to),
                                                 field("origin", &T::origin), field("uv", &T::uv),
                                                 field("rotation", &T::rotation), field("inflate", &T::inflate));
};

template <>
struct Record<kilngen::ElementModelDoc> {
  using T = kilngen::ElementModelDoc;
  static constexpr std::string_view name = "element model";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("resolution", &T::resolution),
                                                 field("texture_size", &T::texture_size), field("elements", &T::elements));
};

template <>
struct Record<kilngen::KeyframeDoc> {
  using T = kilngen::KeyframeDoc;
  static constexpr std::string_view name = "keyframe";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("time", &T::time), field("vec", &T::vec), field("interp", &T::interp));
};

template <>
struct Record<kilngen::ChannelDoc> {
  using T = kilngen::ChannelDoc;
  static constexpr std::string_view name = "animation channel";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("target", &T::target), field("bone", &T::bone),
                                                 field("keyframes", &T::keyframes));
};

template <>
struct Record<kilngen::KeyedFrame> {
  using T = kilngen::KeyedFrame;
  static constexpr std::string_view name = "keyframe";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("vector", &T::vector), field("lerp_mode", &T::lerp_mode));
};

template <>
struct Record<kilngen::BoneTracks> {
  using T = kilngen::BoneTracks;
  static constexpr std::string_view name = "bone tracks";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("rotation", &T::rotation), field("position", &T::position),
                                                 field("scale", &T::scale));
};

template <>
struct Record<kilngen::AnimationDoc> {
  using T = kilngen::AnimationDoc;
  static constexpr std::string_view name = "animation";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("name", &T::name), field("length", &T::length),
                                                 field("animation_length", &T::animation_length), field("loop", &T::loop),
                                                 field("channels", &T::channels), field("bones", &T::bones));
};

template <>
struct Record<kilngen::AnimationFileDoc> {
  using T = kilngen::AnimationFileDoc;
  static constexpr std::string_view name = "animation file";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("animations", &T::animations));
};

template <>
struct Record<kilngen::EntitySounds> {
  using T = kilngen::EntitySounds;
  static constexpr std::string_view name = "entity sounds";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("ambient", &T::ambient), field("hurt", &T::hurt),
                                                 field("death", &T::death));
};

template <>
struct Record<kilngen::GoalChoice> {
  using T = kilngen::GoalChoice;
  static constexpr std::string_view name = "goal";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("kind", &T::kind), field("params", &T::params));
};

template <>
struct Record<kilngen::EntityDoc> {
  using T = kilngen::EntityDoc;
  static constexpr std::string_view name = "entity";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(
      field("name", &T::name), field("displayName", &T::display_name), field("textureUrl", &T::texture_url),
      field("hostile", &T::hostile), field("health", &T::health), field("speed", &T::speed),
      field("attackDamage", &T::attack_damage), field("armor", &T::armor), field("modelType", &T::model_type),
      field("hitboxWidth", &T::hitbox_width), field("hitboxHeight", &T::hitbox_height),
      field("customModelJson", &T::custom_model_json), field("animationsJson", &T::animations_json),
      field("drops", &T::drops), field("sounds", &T::sounds), field("onSpawn", &T::on_spawn), field("onDeath", &T::on_death),
      field("onTick", &T::on_tick), field("onHurt", &T::on_hurt), field("customGoals", &T::custom_goals),
      field("customMethods", &T::custom_methods), field("customImports", &T::custom_imports),
      field("fullJavaOverride", &T::full_java_override), field("spawnEgg", &T::spawn_egg),
      field("spawnEggPrimaryColor", &T::egg_primary), field("spawnEggSecondaryColor", &T::egg_secondary),
      field("spawnEggTab", &T::spawn_egg_tab), field("aiGoals", &T::ai_goals));
};

}  // namespace quor
