#include "platform/file_fault.h"

#include <atomic>

namespace quor::platform {

namespace {
// A shared pointer, so a thread still asking the fault that a test is removing keeps it
// alive until its question is answered.
std::atomic<std::shared_ptr<const FileFault>>& installed() {
  static auto* slot = new std::atomic<std::shared_ptr<const FileFault>>();  // outlives exiting threads
  return *slot;
}
std::atomic<bool> g_any{false};
}  // namespace

const char* file_op_name(FileOp op) {
  switch (op) {
    case FileOp::OpenRead: return "open";
    case FileOp::Create: return "create";
    case FileOp::Read: return "read";
    case FileOp::Write: return "write";
    case FileOp::Sync: return "sync";
    case FileOp::Close: return "close";
    case FileOp::Rename: return "rename";
    case FileOp::Remove: return "remove";
    case FileOp::MakeDir: return "mkdir";
  }
  return "?";
}

ScopedFileFault::ScopedFileFault(FileFault fault)
    : previous_(installed().exchange(std::make_shared<const FileFault>(std::move(fault)))) {
  g_any = true;
}

ScopedFileFault::~ScopedFileFault() {
  g_any = previous_ != nullptr;
  installed().store(previous_);
}

std::error_code injected_fault(FileOp op, const std::filesystem::path& path) {
  if (!g_any.load(std::memory_order_relaxed)) return {};
  auto fault = installed().load();
  return fault && *fault ? (*fault)(op, path) : std::error_code();
}

}  // namespace quor::platform
