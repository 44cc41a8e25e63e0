#include <gtest/gtest.h>

#include <stdexcept>

#include "kilngen/template.h"

using namespace quor::kilngen;

TEST(Template, FillsEveryPlaceholderWithItsValue) {
  // A value is copied as it is: braces or a placeholder-like text in a user's name stay text.
  EXPECT_EQ(fill("class {{name}} { int x = {{n}}; } // {{name}}", {{"name", "Ruby"}, {"n", "{{n}}"}}),
            "class Ruby { int x = {{n}}; } // Ruby");
  EXPECT_EQ(fill("no placeholders { }", {}), "no placeholders { }");
  EXPECT_EQ(fill("{{a}}{{b}}", {{"a", ""}, {"b", "x"}}), "x");
}

TEST(Template, MismatchedNamesAreErrors) {
  struct Case {
    const char* tmpl;
    std::initializer_list<Slot> slots;
  };
  const Case cases[] = {
      {"{{name}}", {}},               // placeholder without a value
      {"{{name}}", {{"nmae", "x"}}},  // misspelt: neither side matches
      {"text", {{"unused", "x"}}},    // value without a placeholder
      {"{{name}", {{"name", "x"}}},   // unclosed
  };
  for (const auto& c : cases) EXPECT_THROW(fill(c.tmpl, c.slots), std::logic_error) << c.tmpl;
}
