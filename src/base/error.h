#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace quor {

// The core's one error type. Every fallible core operation throws it; the bridge turns
// it into the display text that the front ends show unchanged.
class AppError : public std::exception {
 public:
  enum class Kind { Http, Io, Json, Zip, Keyring, Auth, HashMismatch, NotFound, JavaNotFound, Other };

  AppError(Kind kind, std::string detail);

  static AppError http(std::string d) { return {Kind::Http, std::move(d)}; }
  static AppError io(std::string d) { return {Kind::Io, std::move(d)}; }
  static AppError io(const std::error_code& ec);
  static AppError io(const std::exception& e);
  static AppError json(std::string d) { return {Kind::Json, std::move(d)}; }
  static AppError zip(std::string d) { return {Kind::Zip, std::move(d)}; }
  static AppError keyring(std::string d) { return {Kind::Keyring, std::move(d)}; }
  static AppError auth(std::string d) { return {Kind::Auth, std::move(d)}; }
  static AppError hash_mismatch(std::string d) { return {Kind::HashMismatch, std::move(d)}; }
  static AppError not_found(std::string d) { return {Kind::NotFound, std::move(d)}; }
  static AppError java_not_found() { return {Kind::JavaNotFound, {}}; }
  static AppError other(std::string d) { return {Kind::Other, std::move(d)}; }

  Kind kind() const noexcept { return kind_; }
  const std::string& detail() const noexcept { return detail_; }
  // The German display text, e.g. "Nicht gefunden: Profil abc".
  const std::string& display() const noexcept { return display_; }
  const char* what() const noexcept override { return display_.c_str(); }

 private:
  Kind kind_;
  std::string detail_;
  std::string display_;
};

// "No such file or directory (os error 2)": the system's message with its code.
std::string describe_errno(int err);
// The same for a failed call's code, with the message of the code's own category; a code of
// the launcher's own (platform::FileError) is its message alone.
std::string describe_error(const std::error_code& ec);

// What an error text may quote of a remote answer (an error code, a refusal's body, an
// address from a document): at most this many bytes, so a huge answer never reaches the page.
inline constexpr size_t kMaxQuotedRemote = 300;
// The text itself when it fits, else its first kMaxQuotedRemote bytes cut back to the start
// of a UTF-8 character, followed by "…".
std::string quote_remote(std::string_view text);

}  // namespace quor
