#pragma once
// References from one element of a document to another: an item id under the mod's own
// namespace names one of its blocks or items, a tab's icon and a screen's block name one by
// name. A reference to something the document does not hold would build a mod that points at
// nothing (an empty recipe, a screen no block opens), so the run stops and names it.
#include <string>
#include <vector>

#include "kilngen/input.h"

namespace quor::kilngen {

// One reference that names nothing of the project: the element, where it refers, and the text.
struct MissingReference {
  std::string owner, field, reference;
};

// Every reference the generator reads that names no element of the project, in document order.
std::vector<MissingReference> missing_references(const Project& p);

// Throws an AppError naming the first missing reference, with how many more there are.
void check_references(const Project& p);

}  // namespace quor::kilngen
