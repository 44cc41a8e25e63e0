#pragma once
#include <string_view>

#include "launch/versions.h"

namespace quor::fabric {

// A loader profile (child) laid over the description it builds on (parent): the child's
// main class; the child's libraries before the parent's, so the loader's copy of a library
// is the one the class path takes; the parent's game and JVM argument lists followed by the
// child's. Every other key keeps the parent's value. Never fails: a parent that is no object
// is taken as an empty one.
launch::VersionJson merge_version_json(launch::VersionJson parent, launch::VersionJson child);

// A version text from a profile or a remote list that goes into a URL or a file name must
// be one plain token: not empty, no "/", "\\", ":", "..", "?", "#", "%", white space or
// control characters. Otherwise the launch's "Ungültiger Pfad" error, before any request.
void check_version_token(std::string_view text);

}  // namespace quor::fabric
