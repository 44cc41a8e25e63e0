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
// `customGoals`, the kind tells what the class must be for that line to compile.
struct GoalChoice {
  std::string kind;
};

struct EntityDoc {
  std::optional<std::string> name, display_name, texture_url;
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
  std::vector<GoalChoice> ai_goals;
};

}  // namespace quor::kilngen

namespace quor {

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
  static constexpr auto fields = std::make_tuple(field("kind", &T::kind));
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
      field("aiGoals", &T::ai_goals));
};

}  // namespace quor
