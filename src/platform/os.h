#pragma once
#include <filesystem>
#include <string>

namespace quor::platform {

// The user's home folder ($HOME on Linux, the profile folder on Windows); empty when unknown.
std::filesystem::path home_dir();

// The OS name as version rules and natives classifiers spell it: "windows", "linux", "osx".
const char* os_name();
// The processor architecture as rules spell it: "x86_64", "x86", "arm64", ...
const char* os_arch();

}  // namespace quor::platform
