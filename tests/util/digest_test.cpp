/*
 * Tests the digest helpers against fixed expected hex strings for SHA-1, SHA-256, SHA-512 and MD5.
 * Each expected value is checked through the one-shot string function, the file function and the
 * incremental Hasher fed one byte at a time, so all three paths must agree. The remaining tests
 * cover files larger than a read buffer, the I/O error for a missing file and the exact lowercase
 * names accepted by digest_algo_from_name.
 */
#include "util/digest.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "kit/temp_home.h"

using namespace quor;
using namespace quor::util;

namespace {

// One expected lowercase hex digest of one input under one algorithm.
struct Vector {
  DigestAlgo algo;
  std::string input;
  std::string hex;
};

// Two inputs per algorithm, the empty string and "abc"; the later shortcut checks index entries 1,
// 3, 5 and 7, which are the "abc" rows.
const std::vector<Vector> kVectors = {
    {DigestAlgo::Sha1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {DigestAlgo::Sha1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {DigestAlgo::Sha256, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {DigestAlgo::Sha256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {DigestAlgo::Sha512, "",
     "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a53832"
     "7af927da3e"},
    {DigestAlgo::Sha512, "abc",
     "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac9"
     "4fa54ca49f"},
    {DigestAlgo::Md5, "", "d41d8cd98f00b204e9800998ecf8427e"},
    {DigestAlgo::Md5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
};

}  // namespace

TEST(Digest, KnownVectorsInMemoryFileAndIncremental) {
  testkit::TempDir dir;
  for (const auto& v : kVectors) {
    SCOPED_TRACE(std::string(digest_algo_name(v.algo)) + " of \"" + v.input + "\"");
    EXPECT_EQ(digest_hex(v.algo, v.input), v.hex);
    auto f = dir.path() / "in.bin";
    testkit::spit(f, v.input);
    EXPECT_EQ(file_digest_hex(v.algo, f), v.hex);
    Hasher h(v.algo);
    // Feeding one byte per update checks that the incremental state carries across calls.
    for (char c : v.input) h.update(&c, 1);
    EXPECT_EQ(h.hex_final(), v.hex);
  }
  EXPECT_EQ(sha1_hex("abc"), kVectors[1].hex);
  EXPECT_EQ(sha256_hex("abc"), kVectors[3].hex);
  EXPECT_EQ(sha512_hex("abc"), kVectors[5].hex);
  EXPECT_EQ(md5_hex("abc"), kVectors[7].hex);
}

TEST(Digest, FileLargerThanOneReadBuffer) {
  testkit::TempDir dir;
  // 3 MiB plus 17 bytes, so the file spans several reads and ends on a partial one.
  std::string big(3 * (1 << 20) + 17, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 + (i >> 12));
  testkit::spit(dir.path() / "big", big);
  EXPECT_EQ(file_sha256_hex(dir.path() / "big"), sha256_hex(big));
  EXPECT_EQ(file_sha1_hex(dir.path() / "big"), sha1_hex(big));
}

TEST(Digest, MissingFileIsIoError) {
  testkit::TempDir dir;
  try {
    file_sha1_hex(dir.path() / "nope");
    FAIL() << "no error";
  } catch (const AppError& e) {
    EXPECT_EQ(e.kind(), AppError::Kind::Io);
    // The system's own text of its code 2 ("No such file or directory", Windows' "File not found").
    EXPECT_EQ(std::string(e.what()), "IO-Fehler: " + describe_error(std::error_code(2, std::system_category())));
  }
}

TEST(Digest, NamesAreExactLowerCase) {
  EXPECT_EQ(digest_algo_from_name("sha1"), DigestAlgo::Sha1);
  EXPECT_EQ(digest_algo_from_name("sha256"), DigestAlgo::Sha256);
  EXPECT_EQ(digest_algo_from_name("sha512"), DigestAlgo::Sha512);
  EXPECT_EQ(digest_algo_from_name("md5"), DigestAlgo::Md5);
  // Names must match exactly: upper or mixed case, hyphens, padding, the empty name and
  // unsupported algorithms all give nullopt.
  for (const char* n : {"SHA1", "Sha256", "", "sha-1", "sha384", " sha1"})
    EXPECT_FALSE(digest_algo_from_name(n).has_value()) << n;
}
