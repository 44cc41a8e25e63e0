#pragma once
// The one limit on name lengths the studio holds every document to (shared/name_limit.json,
// which the page's validation reads too): a name becomes part of file and class file names, and
// at this length every file of Run's mod and of every export fits the 255 bytes file systems
// take, so no name builds on one side and is refused on the other.
#include <cstddef>

#include "kilngen/input.h"

namespace quor::kilngen {

// The longest name, as the game reads it, of an element, a block-state property or a
// hand-written class.
size_t longest_name();

// Stops the run before anything is written when a name the generator reads is longer.
void check_name_lengths(const Project& p);

}  // namespace quor::kilngen
