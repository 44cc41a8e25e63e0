#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/profiles.h"
#include "kit/temp_home.h"
#include "mods/scan.h"

namespace quor::mods {

// A fresh data folder with one stored profile and its (empty) mods folder.
class ProfileModsFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    id = app::save_profile(app::default_profile()).id;
    dir = profile_mods_dir(id);
    std::filesystem::create_directories(dir);
  }
  testkit::TempHome home;
  std::string id;
  std::filesystem::path dir;
};

}  // namespace quor::mods
