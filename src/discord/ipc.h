#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/json.h"
#include "platform/local_ipc.h"

// The Discord desktop client's local IPC: frames of a little-endian opcode, a little-endian
// payload length and the JSON payload.
namespace quor::discord {

enum Opcode : uint32_t { kHandshake = 0, kFrame = 1, kClose = 2 };

std::string encode_frame(uint32_t opcode, const Json& payload);

// The implicit members only move and copy a Json, which the exception check follows into the
// JSON library's own code and cannot prove safe.
// NOLINTNEXTLINE(bugprone-exception-escape)
struct Frame {
  uint32_t opcode = 0;
  Json payload;
};

// One whole frame, which must arrive within `timeout`, so a peer that stays silent costs
// that long and no more. Throws std::runtime_error (time-out, end of stream, a frame over
// 1 MiB, a payload that is no JSON).
Frame read_frame(platform::LocalStream& s, std::chrono::milliseconds timeout);

// {"cmd":"SET_ACTIVITY","args":{"pid":PID,"activity":ACTIVITY},"nonce":UUID}; a null
// activity clears it.
Json activity_command(const Json& activity, uint32_t pid, const std::string& nonce);

class IpcClient {
 public:
  // Connects to the first endpoint that accepts, sends the handshake {"v":1,"client_id":ID}
  // and waits for Discord's READY. Null when no endpoint accepts, the answer is anything
  // else or does not come within `timeout`.
  static std::unique_ptr<IpcClient> connect(const std::string& app_id, const std::vector<std::string>& endpoints,
                                            std::chrono::milliseconds timeout);

  // Each sends one command frame; throws std::exception on a write failure.
  void set_activity(const Json& activity, uint32_t pid);
  void clear_activity(uint32_t pid);

 private:
  explicit IpcClient(std::unique_ptr<platform::LocalStream> s) : stream_(std::move(s)) {}
  std::unique_ptr<platform::LocalStream> stream_;
};

}  // namespace quor::discord
