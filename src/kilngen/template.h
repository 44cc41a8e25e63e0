#pragma once
// Generated files are written from templates: the file's text as one raw string, with a
// named placeholder ({{name}}) wherever a value goes. Each placeholder must get a value and
// each value must have a placeholder, so a misspelt or forgotten name is a failure the
// generator's tests see instead of a stray "{{name}}" in a user's mod.
#include <initializer_list>
#include <string>
#include <string_view>

namespace quor::kilngen {

struct Slot {
  std::string_view name;
  std::string_view value;
};

// The template with every placeholder replaced by its value. A placeholder without a value,
// a value without a placeholder or an unclosed "{{" throws std::logic_error: the template,
// not the document, is wrong.
std::string fill(std::string_view tmpl, std::initializer_list<Slot> slots);

}  // namespace quor::kilngen
