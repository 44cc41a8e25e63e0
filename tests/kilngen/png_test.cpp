// The two images the generator draws itself, read back with libpng.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "gen_fixture.h"
#include "kilngen/doc.h"
#include "kilngen/png.h"
#include "util/text.h"

using namespace quor::kilngen;

namespace {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // 4 bytes per pixel after libpng's expansion
  bool ok = false;
  // Pixels are stored row by row, four bytes each; for example, x=1, y=2, width 16, channel 3
  // reads index (2*16+1)*4+3 = 135.
  uint8_t at(int x, int y, int channel) const { return rgba[static_cast<size_t>((y * width + x) * 4 + channel)]; }
};

// Uses libpng's simplified API: begin_read fills in the size, the format is then set to RGBA so
// finish_read converts any colour type, and a header that won't parse leaves ok false with an
// empty buffer.
Image decode(const std::string& bytes) {
  Image img;
  png_image pi;
  // The simplified API requires a zeroed struct with only the version set before reading begins.
  std::memset(&pi, 0, sizeof pi);
  pi.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&pi, bytes.data(), bytes.size())) return img;
  // This must come before PNG_IMAGE_SIZE, which sizes the buffer from the format as well as the
  // dimensions.
  pi.format = PNG_FORMAT_RGBA;
  img.width = static_cast<int>(pi.width);
  img.height = static_cast<int>(pi.height);
  img.rgba.resize(PNG_IMAGE_SIZE(pi));
  // No background colour, a row stride of 0 (rows packed at width*4 bytes) and no colormap.
  img.ok = png_image_finish_read(&pi, nullptr, img.rgba.data(), 0, nullptr) != 0;
  return img;
}

// The placeholder as the format describes it, built here independently of the generator.
uint32_t crc32_by_hand(const std::string& s) {
  // Reflected CRC-32 with polynomial 0xEDB88320, starting from all ones and inverted at the end,
  // as PNG chunks use.
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : s) {
    c ^= b;
    // 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // XORed in only then, without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}
void be32(std::string& o, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) o += static_cast<char>(v >> s);
}
// The length field counts the data only; the CRC covers the type and the data but not the length.
std::string chunk(const std::string& type, const std::string& data) {
  std::string o;
  be32(o, static_cast<uint32_t>(data.size()));
  o += type + data;
  be32(o, crc32_by_hand(type + data));
  return o;
}
// A 16x16 RGB checkerboard held in a single uncompressed (stored) deflate block.
std::string placeholder_by_hand() {
  std::string raw;
  for (int r = 0; r < 16; ++r) {
    // Each scanline opens with filter type 0, so raw is 16 * (1 + 16*3) = 784 bytes.
    raw += '\0';
    for (int c = 0; c < 16; ++c) raw += (r + c) % 2 == 0 ? std::string("\x80\x40\xC0", 3) : std::string("\x60\x30\x90", 3);
  }
  // Adler-32 of the uncompressed data, which zlib appends after the deflate stream.
  uint32_t a = 1, b = 0;
  for (unsigned char x : raw) {
    a = (a + x) % 65521;
    b = (b + a) % 65521;
  }
  std::string z = "\x78\x01";
  // 0x01 marks a final stored block; LEN follows little-endian, then NLEN, its ones' complement:
  // 784 = 0x0310 gives 10 03 EF FC.
  z += '\x01';
  z += static_cast<char>(raw.size() & 0xFF);
  z += static_cast<char>(raw.size() >> 8);
  z += static_cast<char>(~raw.size() & 0xFF);
  z += static_cast<char>((~raw.size() >> 8) & 0xFF);
  z += raw;
  be32(z, b * 65536 + a);
  std::string ihdr;
  be32(ihdr, 16);
  be32(ihdr, 16);
  // Bit depth 8, colour type 2 (RGB), then compression, filter and interlace all 0.
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", z) + chunk("IEND", "");
}

}  // namespace

TEST(Png, PlaceholderIsTheFixedImage) {
  const auto& png = placeholder_png();
  // 8 signature bytes + IHDR (12+13) + IDAT (12 + 2+5+784+4) + IEND 12 = 852.
  EXPECT_EQ(png.size(), 852u);
  EXPECT_EQ(png, placeholder_by_hand());
  auto img = decode(png);
  ASSERT_TRUE(img.ok);
  EXPECT_EQ(img.width, 16);
  EXPECT_EQ(img.height, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      bool even = (x + y) % 2 == 0;
      EXPECT_EQ(img.at(x, y, 0), even ? 0x80 : 0x60);
      EXPECT_EQ(img.at(x, y, 1), even ? 0x40 : 0x30);
      EXPECT_EQ(img.at(x, y, 2), even ? 0xC0 : 0x90);
      // The file has no alpha, so libpng's RGBA expansion fills in opaque alpha.
      EXPECT_EQ(img.at(x, y, 3), 0xFF);
    }
}

TEST(Png, ProgressArrowPixels) {
  auto img = decode(progress_arrow_png());
  ASSERT_TRUE(img.ok);
  ASSERT_EQ(img.width, 22);
  ASSERT_EQ(img.height, 15);
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 22; ++x) {
      // The shaft is rows 6 to 8, columns 0 to 13; the head starts at column 14 and reaches min(y,
      // 14-y) columns further, so row 7 spans 14 to 21 and rows 0 and 14 hold column 14 only.
      bool grey = (x >= 14 && x <= 14 + std::min(y, 14 - y)) || ((y >= 6 && y <= 8) && x < 14);
      if (grey) {
        EXPECT_EQ(img.at(x, y, 0), 0x8B) << x << "," << y;
        EXPECT_EQ(img.at(x, y, 3), 0xFF) << x << "," << y;
      } else {
        EXPECT_EQ(img.at(x, y, 3), 0) << x << "," << y;
      }
    }
  // Two separate calls must yield identical bytes.
  EXPECT_EQ(progress_arrow_png(), progress_arrow_png());
}

TEST(Png, ChunkLayout) {
  std::string out;
  write_png_chunk(out, "tEXt", "ab");
  // Expected: 00 00 00 02, "tEXt", "ab", then the CRC of "tEXtab".
  EXPECT_EQ(out, chunk("tEXt", "ab"));
}

TEST(Png, EmptyImagesGetThePlaceholderOrNoFile) {
  // A data URL with nothing after the comma decodes to no bytes: a 0-byte PNG is no image, and
  // a screen drawn from one shows the placeholder as the elements do. A sound without bytes has
  // no file.
  quor::testkit::TempDir tmp;
  const std::string empty = "data:image/png;base64,";
  kilntest::generate(tmp.path(), R"({"modId":"mo","blocks":[{"name":"b","textureUrl":")" + empty +
                                     R"(","blockstateVariants":[{"condition":"lit=true","textureUrl":")" + empty +
                                     R"("}]}],"items":[{"name":"i","textureUrl":")" + empty +
                                     R"("}],"entities":[{"name":"e","textureUrl":")" + empty +
                                     R"("}],"guiScreens":[{"name":"g","backgroundTexture":")" + empty +
                                     R"("}],"customSounds":[{"name":"s","oggDataUrl":"data:audio/ogg;base64,"}]})");
  const auto a = tmp.path() / "src/main/resources/assets/mo";
  for (const char* f : {"block/b.png", "item/i.png", "entity/e.png", "gui/g.png"})
    EXPECT_EQ(quor::testkit::slurp(a / "textures" / f), placeholder_png()) << f;
  // The variant's empty texture yields no file of its own rather than a placeholder.
  EXPECT_FALSE(std::filesystem::exists(a / "textures/block/b_lit_true.png"));
  EXPECT_FALSE(std::filesystem::exists(a / "sounds/s.ogg"));
  // The sound list is written even though the sound itself has no file.
  EXPECT_TRUE(std::filesystem::exists(a / "sounds.json"));
}

// Textures and sounds of a kilobyte and more are decoded straight from the document's text,
// in every place a document holds one; one with an escaped line break takes the reader's own
// way and decodes alike.
TEST(Png, LongImagesAndSoundsDecodeFromTheDocumentsText) {
  quor::testkit::TempDir tmp;
  std::string bytes;
  // 1500 bytes encode to 2000 base64 characters; the bytes are no PNG, so matching them exactly
  // means they are written as decoded.
  for (int i = 0; i < 1500; ++i) bytes += static_cast<char>(i * 7);
  const std::string url = "data:image/png;base64," + quor::util::base64(bytes);
  const std::string broken = url.substr(0, 1000) + "\n" + url.substr(1000);
  quor::Json faces = quor::Json::object();
  // The same URL fills every face, for the per-face block f and for the lit=true variant.
  for (const char* f : kFaceNames) faces[f] = url;
  const auto one = [](const char* name, const char* key, const std::string& text) {
    return quor::Json::array({{{"name", name}, {key, text}}});
  };
  const quor::Json variants = quor::Json::array(
      {{{"condition", "lit=true"}, {"faceTextures", faces}}, {{"condition", "lit=false"}, {"textureUrl", broken}}});
  const quor::Json doc = {
      {"modId", "mo"},
      {"blocks", quor::Json::array({{{"name", "b"},
                                     {"textureUrl", url},
                                     {"blockstateProperties", quor::Json::array({{{"name", "lit"}, {"type", "boolean"}}})},
                                     {"blockstateVariants", variants}},
                                    {{"name", "f"}, {"textureMode", "per_face"}, {"faceTextures", faces}}})},
      {"items", one("i", "textureUrl", url)},
      {"entities", one("e", "textureUrl", url)},
      {"guiScreens", one("g", "backgroundTexture", url)},
      {"customSounds", one("s", "oggDataUrl", url)}};
  kilntest::generate(tmp.path(), doc.dump());
  const auto a = tmp.path() / "src/main/resources/assets/mo";
  std::vector<std::string> files = {"textures/block/b.png", "textures/block/b_lit_false.png",
                                    "textures/item/i.png",  "textures/entity/e.png",
                                    "textures/gui/g.png",   "sounds/s.ogg"};
  for (const char* f : kFaceNames) {
    files.push_back(std::string("textures/block/f_") + f + ".png");
    files.push_back(std::string("textures/block/b_lit_true_") + f + ".png");
  }
  // Every place must hold exactly the original bytes, including the variant whose URL carries the
  // line break.
  for (const auto& f : files) EXPECT_EQ(quor::testkit::slurp(a / f), bytes) << f;
}
