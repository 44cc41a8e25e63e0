#pragma once
// The one way generated files reach the disk: paths relative to the project folder, every
// part checked to be a plain name (nothing lands outside the folder), each file written
// whole, and a file that a second element would write again in the same run reported
// instead of silently replacing the first one's.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quor::kilngen {

// The longest name of one file or folder that file systems take, in bytes.
inline constexpr size_t kMaxFileName = 255;

class TreeWriter {
 public:
  explicit TreeWriter(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path full(std::string_view rel) const;

  // Creates rel (and its parents). Failure: fail_prefix followed by the system's message.
  void make_dirs(std::string_view rel, std::string_view fail_prefix) const;
  // Writes the whole file; `owner` names the element (for the collision report).
  void write(std::string_view rel, std::string_view bytes, std::string_view fail_prefix, std::string_view owner);
  // Copies a file from outside the project (the sound override folder) to rel.
  void copy_in(const std::filesystem::path& from, std::string_view rel, std::string_view fail_prefix, std::string_view owner);

  uint64_t bytes_written() const { return bytes_; }
  uint64_t files_written() const { return files_; }

 private:
  void claim(std::string_view rel, std::string_view owner);
  std::filesystem::path checked(std::string_view rel, std::string_view fail_prefix, std::string_view owner) const;

  std::filesystem::path root_;
  std::unordered_map<std::string, std::string> owners_;  // case-folded path -> element
  uint64_t bytes_ = 0;
  uint64_t files_ = 0;
};

// The system's description of the last failed call ("Permission denied (os error 13)").
std::string system_message(int err);

}  // namespace quor::kilngen
