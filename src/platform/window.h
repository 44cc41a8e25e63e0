#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quor::platform {

// The calling window of a command, as the shell hands it over. The headless tool has none.
class Window {
 public:
  virtual ~Window() = default;
  virtual std::string label() const = 0;
  virtual void minimize() = 0;
  virtual void close() = 0;
  virtual void toggle_maximize() = 0;
  // Replaces the window's icon by an RGBA image (width*height*4 bytes).
  virtual void set_icon_rgba(int width, int height, const std::vector<uint8_t>& rgba) = 0;
};

}  // namespace quor::platform
