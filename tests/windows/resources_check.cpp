// Reads the program resources back from a built Windows program with the system's own
// resource functions: icon group 32512 with its five sizes, the manifest (common controls 6, long paths),
// and the version information (numbers and strings). Prints what it finds; exit code 0 only
// when everything is as the product's programs must carry it.
//   resources_check PROGRAM.exe
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Looks up icon group 32512 and lists the width of each entry in the order stored. It passes only
// when that list is exactly 16, 32, 48, 64 and 256, so a missing, extra or reordered size fails.
int check_icons(HMODULE m) {
  HRSRC group = FindResourceA(m, MAKEINTRESOURCEA(32512), MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */);
  if (!group) return std::printf("no icon group 32512\n"), 1;
  // GRPICONDIR: reserved, type, count, then 14-byte entries whose first byte is the width
  // (0 meaning 256).
  const auto* p = static_cast<const unsigned char*>(LockResource(LoadResource(m, group)));
  // The entry count is a little-endian 16-bit value at bytes 4 and 5. Entry i has its width at
  // byte 6 + 14·i, so the third entry's width is at byte 34.
  const int count = p[4] | (p[5] << 8);
  std::string sizes;
  for (int i = 0; i < count; ++i) sizes += " " + std::to_string(p[6 + 14 * i] ? p[6 + 14 * i] : 256);
  std::printf("icon sizes:%s\n", sizes.c_str());
  return sizes == " 16 32 48 64 256" ? 0 : 1;
}

int check_manifest(HMODULE m) {
  HRSRC res = FindResourceA(m, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24) /* RT_MANIFEST */);
  if (!res) return std::printf("no manifest\n"), 1;
  // The text is built from a pointer and the resource's size, so it does not rely on a terminating
  // zero.
  std::string text(static_cast<const char*>(LockResource(LoadResource(m, res))), SizeofResource(m, res));
  // Plain substring searches: each marker must appear spelled exactly as here, but its place and
  // the surrounding layout do not matter.
  const bool cc6 = text.find("\"Microsoft.Windows.Common-Controls\"") != std::string::npos &&
                   text.find("version=\"6.0.0.0\"") != std::string::npos;
  std::printf("manifest asks for common controls 6: %s\n", cc6 ? "yes" : "no");
  const bool long_paths = text.find("<ws2:longPathAware>true</ws2:longPathAware>") != std::string::npos &&
                          text.find("http://schemas.microsoft.com/SMI/2016/WindowsSettings") != std::string::npos;
  std::printf("manifest declares long paths: %s\n", long_paths ? "yes" : "no");
  return cc6 && long_paths ? 0 : 1;
}

int check_version(const char* file) {
  DWORD ignored = 0, size = GetFileVersionInfoSizeA(file, &ignored);
  std::vector<char> info(size);
  // A size of 0 means the file carries no version information. The vector is then empty and is
  // never read.
  if (!size || !GetFileVersionInfoA(file, 0, size, info.data())) return std::printf("no version information\n"), 1;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT len = 0;
  if (!VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &len)) return 1;
  int bad = 0;
  // File and product version are checked the same way, and each mismatch adds one. MAKELONG(5, 0)
  // puts 5 in the low word and MAKELONG(0, 4) puts 4 in the high word, so the expected version
  // prints as 0.5.4.0.
  for (auto [ms, ls] : {std::pair{fixed->dwFileVersionMS, fixed->dwFileVersionLS},
                        std::pair{fixed->dwProductVersionMS, fixed->dwProductVersionLS}}) {
    std::printf("version %u.%u.%u.%u\n", HIWORD(ms), LOWORD(ms), HIWORD(ls), LOWORD(ls));
    bad += !(ms == MAKELONG(5, 0) && ls == MAKELONG(0, 4));
  }
  // The strings are read from the US English, Unicode block 040904b0; strings kept under another
  // language block count as missing.
  const std::pair<const char*, const char*> strings[] = {{"FileVersion", "0.5.4"},
                                                         {"ProductVersion", "0.5.4"},
                                                         {"ProductName", "QuorLauncher"},
                                                         {"FileDescription", "QuorLauncher"},
                                                         {"CompanyName", "quorsys"}};
  for (const auto& [key, want] : strings) {
    char* value = nullptr;
    const std::string path = std::string("\\StringFileInfo\\040904b0\\") + key;
    const bool found = VerQueryValueA(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &len);
    std::printf("%s = %s\n", key, found ? value : "(missing)");
    bad += !found || std::string(value) != want;
  }
  // Counts every failed check, so the result can exceed 1.
  return bad;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return std::printf("usage: resources_check PROGRAM.exe\n"), 2;
  // Opened as a data file and image resource, so the program is not run; its resources are read
  // and its version is read from the path.
  HMODULE m = LoadLibraryExA(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!m) return std::printf("cannot open %s\n", argv[1]), 2;
  // All three checks run even when an earlier one fails. Any failure gives exit code 1, while bad
  // usage or a program that cannot be opened gives 2.
  const int bad = check_icons(m) + check_manifest(m) + check_version(argv[1]);
  std::printf("%s\n", bad ? "resources: WRONG" : "resources: ok");
  return bad ? 1 : 0;
}
