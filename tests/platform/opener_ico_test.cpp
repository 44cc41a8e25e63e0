// Which addresses go to the default browser, and reading icon files.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/ico.h"
#include "platform/opener.h"

using namespace quor::platform;

namespace {

// Only http and https (in any case) with a host, and mailto or tel with something after the colon,
// pass; a leading dash, a space or a line break anywhere also refuses the address.
TEST(BrowserUrl, OnlyWebMailAndPhoneAddresses) {
  struct Case {
    const char* url;
    bool ok;
  } cases[] = {
      {"https://modrinth.com/mod/sodium", true},
      {"http://example.org", true},
      {"HTTPS://Example.org/x", true},
      {"mailto:someone@example.org", true},
      {"tel:+4912345", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"smb://server/share", false},
      {"quor://localhost/index.html", false},
      {"https://", false},
      {"https:///path", false},
      {"http:example.org", false},
      {"mailto:", false},
      {"", false},
      {"/home/user/file.txt", false},
      {"-https://x", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--help", false},
  };
  for (auto& c : cases) EXPECT_EQ(is_browser_url(c.url), c.ok) << c.url;
}

// open_url returns false for an address is_browser_url refuses.
TEST(BrowserUrl, OpenUrlRefusesOtherSchemesWithoutStartingAnything) {
  EXPECT_FALSE(open_url("file:///etc/passwd"));
  EXPECT_FALSE(open_url("javascript:alert(1)"));
}

std::string read(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A directory entry: width, height, bytes, offset.
std::string entry(int w, int h, uint32_t size, uint32_t offset) {
  // Sixteen bytes: width at 0 and height at 1, taken modulo 256 so that 256 is stored as 0; 1 at
  // byte 4 and 32 at byte 6; size at 8 and offset at 12, both little-endian, so a size of 100
  // becomes bytes 100, 0, 0, 0.
  std::string e(16, '\0');
  e[0] = char(w % 256);
  e[1] = char(h % 256);
  e[4] = 1;
  e[6] = 32;
  for (int i = 0; i < 4; ++i) {
    e[8 + i] = char((size >> (8 * i)) & 0xff);
    e[12 + i] = char((offset >> (8 * i)) & 0xff);
  }
  return e;
}

TEST(IconFile, ReadsTheEmblemDirectory) {
  std::string ico = read(std::string(QUOR_SOURCE_DIR) + "/src/window/icons/emblem-green.ico");
  auto images = ico_images(ico);
  ASSERT_EQ(images.size(), 5u);
  std::vector<int> widths;
  for (auto& i : images) {
    widths.push_back(i.width);
    EXPECT_TRUE(i.png);
    EXPECT_EQ(i.width, i.height);
  }
  EXPECT_EQ(widths, (std::vector<int>{16, 32, 48, 64, 256}));

  // The pick is the smallest image at least the asked size, else the largest: 20 gives 32, 512
  // gives 256, 1 gives 16.
  struct Pick {
    int size, width;
  } picks[] = {{16, 16}, {20, 32}, {256, 256}, {512, 256}, {1, 16}};
  for (auto& p : picks) EXPECT_EQ(ico_pick(images, p.size)->width, p.width) << p.size;
}

TEST(IconFile, DamagedFilesGiveOnlyTheImagesThatAreWhole) {
  // Six header bytes: reserved 0, type 1, count 2, each little-endian; 6 + 2 × 16 = 38, so offset
  // 38 is the first byte after the directory.
  std::string head("\0\0\1\0\2\0", 6);
  std::string good = head + entry(0, 0, 4, 38) + entry(32, 32, 100, 38) + "abcd";
  auto images = ico_images(good);
  ASSERT_EQ(images.size(), 1u);  // the second entry points past the end
  // The entry's stored width of 0 reads back as 256.
  EXPECT_EQ(images[0].width, 256);
  EXPECT_EQ(images[0].data, "abcd");
  EXPECT_FALSE(images[0].png);

  // Refused: an empty file, one shorter than a header, a header of type 2 and a header counting
  // two entries with no directory after it.
  for (std::string bad : {std::string(), std::string("PNG"), std::string("\0\0\2\0\1\0", 6) + entry(16, 16, 1, 22) + "x",
                          head /* directory cut off */}) {
    EXPECT_TRUE(ico_images(bad).empty());
  }
  EXPECT_EQ(ico_pick({}, 16), nullptr);
}

}  // namespace
