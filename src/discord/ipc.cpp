/*
 * Builds and reads Discord IPC frames and runs the handshake. encode_frame writes the opcode and
 * the body length as little-endian 32-bit words ahead of the JSON text. read_frame reads the
 * 8-byte head and then the body under one shared deadline, checking the length before it
 * allocates. IpcClient::connect keeps the stream only after a READY event, and set_activity and
 * clear_activity each write one SET_ACTIVITY frame with a fresh nonce.
 */
#include "discord/ipc.h"

#include <stdexcept>
#include <system_error>

#include "app/profiles.h"

namespace quor::discord {

namespace {

// A head announcing more than this throws before the body string is allocated, so a bad length
// cannot make the reader reserve gigabytes.
constexpr uint32_t kMaxPayload = 1u << 20;

void put_u32(std::string& out, uint32_t v) {
  // Least significant byte first: 0x01020304 is written as the bytes 04 03 02 01, which get_u32
  // reassembles in the same order.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint32_t get_u32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

using Clock = std::chrono::steady_clock;

// The whole frame must arrive by the deadline: a peer that trickles bytes is as slow as
// one that sends nothing.
void read_exact(platform::LocalStream& s, char* buf, size_t n, Clock::time_point deadline) {
  while (n > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) throw std::runtime_error("discord ipc: timed out");
    size_t got = s.read_some(buf, n, left);
    // A read of zero bytes means the peer closed the stream, which would otherwise loop until the
    // deadline.
    if (got == 0) throw std::runtime_error("discord ipc: end of stream");
    buf += got;
    n -= got;
  }
}

}  // namespace

std::string encode_frame(uint32_t opcode, const Json& payload) {
  const std::string body = payload.dump();
  std::string out;
  out.reserve(8 + body.size());
  put_u32(out, opcode);
  put_u32(out, static_cast<uint32_t>(body.size()));
  out += body;
  return out;
}

Frame read_frame(platform::LocalStream& s, std::chrono::milliseconds timeout) {
  // The deadline is taken once, so the head and body reads share the timeout rather than each
  // getting it in full.
  const auto deadline = Clock::now() + timeout;
  unsigned char head[8];
  read_exact(s, reinterpret_cast<char*>(head), sizeof head, deadline);
  Frame f;
  f.opcode = get_u32(head);
  const uint32_t len = get_u32(head + 4);
  if (len > kMaxPayload) throw std::runtime_error("discord ipc: frame too large");
  std::string body(len, '\0');
  read_exact(s, body.data(), len, deadline);
  try {
    f.payload = parse_lenient(body);
  } catch (const JsonError&) {
    throw std::runtime_error("discord ipc: payload is no JSON");
  }
  return f;
}

Json activity_command(const Json& activity, uint32_t pid, const std::string& nonce) {
  Json args = Json::object();
  args["pid"] = pid;
  args["activity"] = activity;
  return Json{{"cmd", "SET_ACTIVITY"}, {"args", std::move(args)}, {"nonce", nonce}};
}

std::unique_ptr<IpcClient> IpcClient::connect(const std::string& app_id, const std::vector<std::string>& endpoints,
                                              std::chrono::milliseconds timeout) {
  auto stream = platform::connect_first_local(endpoints);
  if (!stream) return nullptr;
  try {
    stream->write_all(encode_frame(kHandshake, Json{{"v", 1}, {"client_id", app_id}}));
    Frame answer = read_frame(*stream, timeout);
    // evt points into the payload only when it is an object holding "evt". A wrong opcode, a
    // missing evt or any other event refuses the connection.
    const Json* evt = answer.payload.is_object() && answer.payload.contains("evt") ? &answer.payload["evt"] : nullptr;
    if (answer.opcode != kFrame || !evt || *evt != "READY") return nullptr;
  } catch (const std::exception&) {
    return nullptr;  // a refused or silent handshake: no presence, as when Discord is not running
  }
  return std::unique_ptr<IpcClient>(new IpcClient(std::move(stream)));
}

void IpcClient::set_activity(const Json& activity, uint32_t pid) {
  stream_->write_all(encode_frame(kFrame, activity_command(activity, pid, app::new_uuid_v4())));
}

void IpcClient::clear_activity(uint32_t pid) {
  // A null activity in the command clears what the client shows.
  stream_->write_all(encode_frame(kFrame, activity_command(nullptr, pid, app::new_uuid_v4())));
}

}  // namespace quor::discord
