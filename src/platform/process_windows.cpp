#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cwctype>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/os_error.h"
#include "platform/process.h"
#include "platform/windows_handles.h"
#include "platform/windows_text.h"

namespace quor::platform {

char classpath_separator() { return ';'; }

namespace {

std::string error_text(DWORD err) { return os_error_text(system_message(static_cast<int>(err)), static_cast<int>(err)); }

}  // namespace

namespace {

class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() { reset(); }
  Handle(Handle&& o) noexcept : h_(o.release()) {}
  Handle& operator=(Handle&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = o.release();
    }
    return *this;
  }
  HANDLE get() const { return h_; }
  bool valid() const { return h_ && h_ != INVALID_HANDLE_VALUE; }
  HANDLE release() {
    HANDLE h = h_;
    h_ = nullptr;
    return h;
  }
  void reset() {
    if (valid()) CloseHandle(h_);
    h_ = nullptr;
  }

 private:
  HANDLE h_ = nullptr;
};

class HandleReader : public PipeReader {
 public:
  explicit HandleReader(Handle h) : h_(std::move(h)) {}
  size_t read(char* buf, size_t n) override {
    DWORD got = 0;
    if (!ReadFile(h_.get(), buf, static_cast<DWORD>(n > 1u << 20 ? 1u << 20 : n), &got, nullptr)) {
      DWORD err = GetLastError();
      if (err == ERROR_BROKEN_PIPE) return 0;
      throw std::system_error(static_cast<int>(err), std::system_category(), "ReadFile");
    }
    return got;
  }

 private:
  Handle h_;
};

class WinChild : public ChildProcess {
 public:
  WinChild(Handle process, DWORD pid, Handle out, Handle err)
      : process_(std::move(process)), pid_(pid), out_(std::move(out)), err_(std::move(err)) {}
  uint32_t pid() const override { return pid_; }
  std::unique_ptr<PipeReader> take_stdout() override {
    if (!out_.valid()) return nullptr;
    return std::make_unique<HandleReader>(std::move(out_));
  }
  std::unique_ptr<PipeReader> take_stderr() override {
    if (!err_.valid()) return nullptr;
    return std::make_unique<HandleReader>(std::move(err_));
  }
  std::optional<int32_t> wait() override {
    if (WaitForSingleObject(process_.get(), INFINITE) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    if (!GetExitCodeProcess(process_.get(), &code)) return std::nullopt;
    return static_cast<int32_t>(code);
  }
  // The open handle keeps the id from being reused, so nothing is left to collect.
  std::error_code wait_ended() override {
    if (WaitForSingleObject(process_.get(), INFINITE) == WAIT_OBJECT_0) return {};
    return last_error();
  }
  HANDLE process() const { return process_.get(); }

 private:
  Handle process_;
  DWORD pid_;
  Handle out_, err_;
};

// A pipe whose write end the child inherits and whose read end stays with us.
void make_pipe(Handle& read_end, Handle& write_end) {
  SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
  HANDLE r = nullptr, w = nullptr;
  if (!CreatePipe(&r, &w, &sa, 0)) {
    DWORD err = GetLastError();
    throw SpawnError(false, static_cast<int>(err), error_text(err));
  }
  read_end = Handle(r);
  write_end = Handle(w);
  SetHandleInformation(r, HANDLE_FLAG_INHERIT, 0);
}

Handle inheritable_null_input() {
  SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
  return Handle(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0, nullptr));
}

bool is_batch_file(const std::string& program) {
  std::wstring ext = std::filesystem::path(widen(program)).extension().wstring();
  for (auto& c : ext) c = static_cast<wchar_t>(towlower(c));
  return ext == L".bat" || ext == L".cmd";
}

// Why cmd could read `text` (a batch file's path or one of its arguments) as part of a
// command even inside double quotes: a quote ends the quoting, "%" expands variables, a line
// break ends the command. None when it is safe there.
std::optional<std::string> cmd_hazard(const std::string& text) {
  for (char c : text) {
    if (c == '"' || c == '%') return std::string("the character ") + c;
    if (c == '\r' || c == '\n' || c == '\0') return std::string("a line break");
  }
  return std::nullopt;
}

// A batch file runs in cmd, which reads its command line by rules of its own: "&", "|", "<"
// and ">" outside double quotes start other commands, whatever the C runtime's quoting says.
// So cmd is started from the system folder by its full path (no cmd.exe in the working
// folder stands in), without AutoRun commands (/d) and delayed expansion (/v:off), and the
// script and every argument go in double quotes, which keep those characters plain; what
// quotes cannot make plain is refused.
std::pair<std::wstring, std::wstring> batch_command_line(const SpawnOptions& opts) {
  auto refuse = [](const std::string& what, const std::string& text, const std::string& why) {
    throw SpawnError(false, ERROR_INVALID_PARAMETER,
                     "refused " + what + " \"" + text + "\": a batch file runs in cmd, which would read " + why +
                         " in it as part of a command");
  };
  // A script in the working folder is named by its file name alone: the folder's path (the
  // player's own folder with a "%" in it) never goes through cmd's reading.
  std::string script = opts.program;
  if (const std::filesystem::path p(widen(opts.program));
      opts.cwd && p.has_parent_path() && resolved_path(p.parent_path()) == resolved_path(*opts.cwd))
    script = ".\\" + narrow(p.filename().wstring());
  if (auto why = cmd_hazard(script)) refuse("script path", opts.program, *why);
  std::wstring line = L"cmd.exe /d /v:off /s /c \"" + quote_arg(widen(script));
  for (const auto& a : opts.args) {
    if (auto why = cmd_hazard(a)) refuse("argument", a, *why);
    line += L" " + quote_arg(widen(a));
  }
  line += L"\"";
  wchar_t sys[MAX_PATH];
  const UINT n = GetSystemDirectoryW(sys, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) {
    DWORD err = GetLastError();
    throw SpawnError(false, static_cast<int>(err), error_text(err));
  }
  return {std::wstring(sys, n) + L"\\cmd.exe", line};
}

// The program to start (empty: the first word of the line, found by the system's search)
// and the command line.
std::pair<std::wstring, std::wstring> command_line(const SpawnOptions& opts) {
  if (is_batch_file(opts.program)) return batch_command_line(opts);
  std::wstring cmd = quote_arg(widen(opts.program));
  for (const auto& a : opts.args) cmd += L" " + quote_arg(widen(a));
  return {std::wstring(), cmd};
}

std::unique_ptr<WinChild> spawn(const SpawnOptions& opts) {
  if (opts.program.empty()) throw SpawnError(true, ERROR_FILE_NOT_FOUND, error_text(ERROR_FILE_NOT_FOUND));
  Handle out_r, out_w, err_r, err_w, in;
  if (opts.pipe_stdout) make_pipe(out_r, out_w);
  if (opts.pipe_stderr) make_pipe(err_r, err_w);
  if (!opts.null_stdin) {
    HANDLE parent = GetStdHandle(STD_INPUT_HANDLE);
    HANDLE dup = nullptr;
    if (parent && parent != INVALID_HANDLE_VALUE &&
        DuplicateHandle(GetCurrentProcess(), parent, GetCurrentProcess(), &dup, 0, TRUE, DUPLICATE_SAME_ACCESS))
      in = Handle(dup);
  }
  if (!in.valid()) in = inheritable_null_input();

  // Only these handles reach the child, so a game started at the same moment by another
  // thread never holds our pipes open.
  std::vector<HANDLE> inherit;
  if (in.valid()) inherit.push_back(in.get());
  if (out_w.valid()) inherit.push_back(out_w.get());
  if (err_w.valid()) inherit.push_back(err_w.get());

  SIZE_T attr_size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &attr_size);
  std::vector<char> attr_buf(attr_size);
  auto* attrs = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attr_buf.data());
  if (!InitializeProcThreadAttributeList(attrs, 1, 0, &attr_size)) {
    DWORD err = GetLastError();
    throw SpawnError(false, static_cast<int>(err), error_text(err));
  }
  UpdateProcThreadAttribute(attrs, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherit.data(), inherit.size() * sizeof(HANDLE),
                            nullptr, nullptr);

  STARTUPINFOEXW si{};
  si.StartupInfo.cb = sizeof(si);
  si.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  si.StartupInfo.hStdInput = in.get();
  si.StartupInfo.hStdOutput = out_w.valid() ? out_w.get() : GetStdHandle(STD_OUTPUT_HANDLE);
  si.StartupInfo.hStdError = err_w.valid() ? err_w.get() : GetStdHandle(STD_ERROR_HANDLE);
  si.lpAttributeList = attrs;

  auto [app, cmd] = command_line(opts);
  std::wstring cwd;
  if (opts.cwd) {
    auto usable = working_folder_form(*opts.cwd);
    if (!usable)
      throw SpawnError(false, ERROR_FILENAME_EXCED_RANGE,
                       "working folder longer than Windows takes (" + std::to_string(opts.cwd->wstring().size()) +
                           " characters, at most " + std::to_string(*working_folder_limit()) +
                           ", also in its short form): " + narrow(opts.cwd->wstring()));
    cwd = usable->wstring();
  }

  // The launcher's environment with the additions on top, as the NUL-separated block
  // CreateProcessW takes (names compare without case on Windows).
  std::wstring env_block;
  if (!opts.env_add.empty()) {
    std::vector<std::wstring> add;
    for (auto& [k, v] : opts.env_add) add.push_back(widen(k) + L"=" + widen(v));
    if (wchar_t* env = GetEnvironmentStringsW()) {
      for (const wchar_t* e = env; *e; e += wcslen(e) + 1) {
        std::wstring entry(e);
        bool replaced = false;
        for (auto& [k, v] : opts.env_add) {
          std::wstring wk = widen(k) + L"=";
          if (entry.size() >= wk.size() && _wcsnicmp(entry.c_str(), wk.c_str(), wk.size()) == 0) replaced = true;
        }
        if (!replaced) env_block += entry + L'\0';
      }
      FreeEnvironmentStringsW(env);
    }
    for (auto& a : add) env_block += a + L'\0';
    env_block += L'\0';
  }

  PROCESS_INFORMATION pi{};
  BOOL ok = CreateProcessW(app.empty() ? nullptr : app.c_str(), cmd.data(), nullptr, nullptr, TRUE,
                           CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT | EXTENDED_STARTUPINFO_PRESENT,
                           env_block.empty() ? nullptr : env_block.data(), opts.cwd ? cwd.c_str() : nullptr, &si.StartupInfo,
                           &pi);
  DWORD err = ok ? 0 : GetLastError();
  DeleteProcThreadAttributeList(attrs);
  if (!ok) {
    bool not_found = err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND || err == ERROR_DIRECTORY ||
                     err == ERROR_INVALID_NAME;
    throw SpawnError(not_found, static_cast<int>(err), error_text(err));
  }
  CloseHandle(pi.hThread);
  return std::make_unique<WinChild>(Handle(pi.hProcess), pi.dwProcessId, std::move(out_r), std::move(err_r));
}

}  // namespace

std::optional<std::string> env_utf8(const char* name) {
  std::wstring wname = widen(name);
  DWORD n = GetEnvironmentVariableW(wname.c_str(), nullptr, 0);
  if (n == 0) return std::nullopt;
  std::wstring value(n, L'\0');
  n = GetEnvironmentVariableW(wname.c_str(), value.data(), n);
  value.resize(n);
  return narrow_exact(value);  // nullopt for a lone surrogate: not valid Unicode
}

std::unique_ptr<ChildProcess> spawn_process(const SpawnOptions& opts) { return spawn(opts); }

std::optional<size_t> working_folder_limit() { return MAX_PATH - 2; }

std::optional<std::filesystem::path> working_folder_form(const std::filesystem::path& dir) {
  const std::wstring plain = plain_path(dir).wstring();
  if (plain.size() <= *working_folder_limit()) return std::filesystem::path(plain);
  const std::wstring full = long_path(dir);
  const DWORD need = GetShortPathNameW(full.c_str(), nullptr, 0);
  if (need == 0) return std::nullopt;
  std::wstring shorter(need, L'\0');
  const DWORD n = GetShortPathNameW(full.c_str(), shorter.data(), need);
  if (n == 0 || n >= need) return std::nullopt;
  shorter.resize(n);
  std::filesystem::path form = plain_path(std::filesystem::path(shorter));
  if (form.wstring().size() > *working_folder_limit()) return std::nullopt;
  return form;
}

const char* gradle_wrapper_script() { return "gradlew.bat"; }

// spawn() runs a batch file through cmd with its arguments kept plain.
SpawnOptions script_run(const std::filesystem::path& script, std::vector<std::string> args) {
  SpawnOptions o;
  o.program = script.string();
  o.args = std::move(args);
  return o;
}

void kill_process_tree(uint32_t pid) {
  SpawnOptions o;
  o.program = "taskkill";
  o.args = {"/PID", std::to_string(pid), "/T", "/F"};
  o.null_stdin = true;
  o.pipe_stdout = true;
  o.pipe_stderr = true;
  std::unique_ptr<WinChild> child;
  try {
    child = spawn(o);
  } catch (const SpawnError& e) {
    throw std::system_error(e.code(), std::system_category(), "taskkill");
  }
  // Its own output is not looked at, only drained so it never blocks on a full pipe.
  auto out = child->take_stdout();
  auto err = child->take_stderr();
  std::thread drain([&] {
    char buf[4096];
    try {
      while (err->read(buf, sizeof buf)) {
      }
    } catch (const std::system_error&) {
    }
  });
  char buf[4096];
  try {
    while (out->read(buf, sizeof buf)) {
    }
  } catch (const std::system_error&) {
  }
  drain.join();
  if (WaitForSingleObject(child->process(), INFINITE) != WAIT_OBJECT_0) {
    DWORD e = GetLastError();
    throw std::system_error(static_cast<int>(e), std::system_category(), "taskkill");
  }
}

uint32_t current_pid() { return static_cast<uint32_t>(GetCurrentProcessId()); }

std::optional<std::filesystem::path> resolve_program(const std::string& program) {
  if (program.empty()) return std::nullopt;
  std::wstring name = widen(program);
  bool has_ext = std::filesystem::path(name).has_extension();
  wchar_t buf[MAX_PATH * 4];
  DWORD n = SearchPathW(nullptr, name.c_str(), has_ext ? nullptr : L".exe", static_cast<DWORD>(std::size(buf)), buf, nullptr);
  if (n == 0 || n >= std::size(buf)) return std::nullopt;
  std::error_code ec;
  auto real = std::filesystem::canonical(std::filesystem::path(buf), ec);
  if (ec || !std::filesystem::is_regular_file(real, ec)) return std::nullopt;
  return real;
}

}  // namespace quor::platform
