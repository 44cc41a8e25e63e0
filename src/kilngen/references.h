#pragma once
// References from one element of a document to another: an item id under the mod's own
// namespace names one of its blocks' items, items or spawn eggs, a tab's icon and a screen's
// block name one by name, an element's creative tab one of the mod's tabs or the game's. Each
// is read by one key (the name as the game reads it), here for the check and in every writer
// for what it writes: a reference names an element and is written as that element is
// registered, or names nothing and stops the run, naming it. A mod that pointed at nothing
// would build an empty recipe or a screen no block opens; one written as typed ("GEM") would
// name an id the game cannot read.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kilngen/input.h"

namespace quor::kilngen {

// The game's creative tabs in the order the studio lists them.
inline constexpr std::array<std::string_view, 10> kGameTabs = {"building_blocks", "combat",          "tools_and_utilities",
                                                               "ingredients",     "food_and_drinks", "redstone_blocks",
                                                               "colored_blocks",  "natural_blocks",  "functional_blocks",
                                                               "spawn_eggs"};

// What a creative-tab reference names: nothing given (the element's kind's own tab), one of
// the mod's tabs (its index), one of the game's (its id), no tab at all ("custom:" and a name
// no tab of the mod has, as a tab deleted by the assistant leaves behind: the element is listed
// nowhere), or nothing there is. Read in this order: "custom:" and a tab's name; a game tab's
// id; a tab's id; a tab's name; a game tab's id in another spelling ("Combat").
struct TabRef {
  enum Kind { kNone, kOwn, kGame, kNoTab, kMissing } kind = kNone;
  size_t tab = 0;
  std::string game;
};
TabRef tab_ref(const std::optional<std::string>& ref, const std::vector<TabDoc>& tabs);

// One reference that names nothing of the project: the element, where it refers, and the text.
struct MissingReference {
  std::string owner, field, reference;
};

// Every reference the generator reads that names no element of the project, in document order.
std::vector<MissingReference> missing_references(const Project& p);

// Throws an AppError naming the first missing reference, with how many more there are.
void check_references(const Project& p);

}  // namespace quor::kilngen
