#include <gtest/gtest.h>

#include "util/text.h"

namespace quor::util {
namespace {

TEST(Base64, StandardVectorsWithEveryPaddingAndHighBytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\x89PNG\r\n\x1a\n", 8), "iVBORw0KGgo="},
      {"\xff\xfe\xfb", "//77"},  // the two last digits of the alphabet
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(base64(in), want) << want;
}

}  // namespace
}  // namespace quor::util
