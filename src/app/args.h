#pragma once
#include <string>
#include <tuple>

#include "base/record.h"

// Argument records that several modules' commands read alike, so their keys are written once.
namespace quor::app {

// The profile a command works on.
struct ProfileIdArgs {
  std::string profile_id;
  static constexpr auto fields() { return std::make_tuple(field("profileId", &ProfileIdArgs::profile_id)); }
};

// The studio project folder a command works in.
struct ProjectPathArgs {
  std::string project_path;
  static constexpr auto fields() { return std::make_tuple(field("projectPath", &ProjectPathArgs::project_path)); }
};

}  // namespace quor::app
