/*
 * Reads the document's field types that need more than an inline type check: counts and whole
 * numbers with range rules, text lists with or without gaps, number lists, texture sizes,
 * animation tracks and named animations. Each reader returns false for a JSON type it cannot use,
 * so the field keeps its record default. Most readers that succeed clear and refill their output,
 * so a reused value holds only what this read gives. Texts pass through kept_text, and raw JSON
 * passes through resolve_kept_texts.
 */
#include "kilngen/doc.h"
#include "kilngen/doc_entity.h"
#include "util/text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace quor::kilngen {

// Recurses through arrays and objects. A string is rewritten only when kept_text returns a view
// into other storage (the data pointer differs), so ordinary texts are left in place.
void resolve_kept_texts(Json& v) {
  if (v.is_string()) {
    auto& s = v.get_ref<std::string&>();
    if (const std::string_view text = kept_text(s); text.data() != s.data()) s = std::string(text);
    return;
  }
  if (v.is_structured())
    for (auto& e : v) resolve_kept_texts(e);
}

bool Lenient<std::optional<uint64_t>>::read(const Json& v, std::optional<uint64_t>& out) {
  if (v.is_number_unsigned()) {
    out = v.get<uint64_t>();
    return true;
  }
  // A signed integer counts only when it is non-negative: -1 is refused, so the field keeps its
  // default.
  if (v.is_number_integer() && v.get<int64_t>() >= 0) {
    out = static_cast<uint64_t>(v.get<int64_t>());
    return true;
  }
  return false;
}

bool Lenient<std::optional<int64_t>>::read(const Json& v, std::optional<int64_t>& out) {
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    // Unsigned values above the int64 maximum, such as 2^63, are refused rather than wrapped to a
    // negative.
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
    out = static_cast<int64_t>(u);
    return true;
  }
  if (!v.is_number_integer()) return false;
  out = v.get<int64_t>();
  return true;
}

bool Lenient<Snippet>::read(const Json& v, Snippet& out) {
  if (!v.is_string()) return false;
  out.code = std::string(util::trim_ascii(kept_text(v.get_ref<const std::string&>())));
  return true;
}

bool Lenient<std::vector<std::string>>::read(const Json& v, std::vector<std::string>& out) {
  if (!v.is_array()) return false;
  out.clear();
  for (const auto& e : v)
    if (e.is_string()) out.emplace_back(kept_text(e.get_ref<const std::string&>()));
  return true;
}

// Precondition: i is 0..5 in kFaceNames order, because the array is indexed directly.
const std::optional<DocText>& FaceTextures::face(int i) const {
  const std::optional<DocText>* faces[] = {&up, &down, &north, &south, &east, &west};
  return *faces[i];
}

bool Lenient<std::vector<std::optional<std::string>>>::read(const Json& v, std::vector<std::optional<std::string>>& out) {
  if (!v.is_array()) return false;
  out.clear();
  for (const auto& e : v)
    out.push_back(e.is_string() ? std::optional<std::string>(kept_text(e.get_ref<const std::string&>())) : std::nullopt);
  return true;
}

bool Lenient<std::vector<std::pair<std::string, std::string>>>::read(const Json& v,
                                                                     std::vector<std::pair<std::string, std::string>>& out) {
  if (!v.is_object()) return false;
  out.clear();
  for (const auto& [k, e] : v.items())
    if (e.is_string()) out.emplace_back(k, kept_text(e.get_ref<const std::string&>()));
  return true;
}

bool Lenient<Numbers>::read(const Json& v, Numbers& out) {
  if (!v.is_array()) return false;
  out.list = true;
  out.entries.clear();
  // Non-number entries become gaps, so every later entry keeps its index.
  for (const auto& e : v) out.entries.push_back(e.is_number() ? std::optional<double>(e.get<double>()) : std::nullopt);
  return true;
}

int64_t Numbers::whole_at(size_t i) const {
  // A missing index, a gap or a non-finite entry gives 0. Other values truncate toward zero and
  // clamp to the int32 range: 3.9 gives 3, -2.5 gives -2, and 1e12 gives 2147483647.
  if (i >= entries.size() || !entries[i] || !std::isfinite(*entries[i])) return 0;
  return static_cast<int64_t>(std::clamp(std::trunc(*entries[i]), -2147483648.0, 2147483647.0));
}

bool Lenient<TextureSize>::read(const Json& v, TextureSize& out) {
  static const Json none;
  if (v.is_object()) {
    auto w = v.find("width"), h = v.find("height");
    // A missing width or height becomes a null Json, yet the size still counts as given.
    out = {true, w == v.end() ? none : *w, h == v.end() ? none : *h};
    return true;
  }
  if (!v.is_array()) return false;
  // An array is read as [width, height]. An empty array is still given, with both sides null.
  out = {true, !v.empty() ? v[0] : none, v.size() > 1 ? v[1] : none};
  return true;
}

bool Lenient<Track>::read(const Json& v, Track& out) {
  // An array is one held value with no keyframes.
  if (v.is_array()) {
    out = {};
    out.held = read_lenient_value<Numbers>(v);
    out.given = true;
    return true;
  }
  if (!v.is_object()) return false;
  out = {};
  out.given = true;
  for (const auto& [time, frame] : v.items()) {
    char* end = nullptr;
    // Each key is a time. strtod reads a leading number, so "0.5" gives 0.5 and "1abc" gives 1. A
    // key with no number or with an infinite or NaN result is skipped.
    const double t = std::strtod(time.c_str(), &end);
    if (end == time.c_str() || !std::isfinite(t)) continue;  // not a time
    KeyedFrame kf;
    if (frame.is_object())
      kf = read_lenient<KeyedFrame>(frame);
    else
      kf.vector = read_lenient_value<Numbers>(frame);
    // Frames keep the document's member order; they are not sorted by time.
    out.frames.emplace_back(t, std::move(kf));
  }
  return true;
}

bool Lenient<NamedAnimations>::read(const Json& v, NamedAnimations& out) {
  if (!v.is_array() && !v.is_object()) return false;
  out.entries.clear();
  // An array entry without a name is called "anim", while an object member falls back to its key.
  // Duplicate names are all kept.
  if (v.is_array()) {
    for (const auto& a : v)
      if (a.is_object()) {
        auto an = read_lenient<AnimationDoc>(a);
        out.entries.emplace_back(an.name.value_or("anim"), std::move(an));
      }
    return true;
  }
  for (const auto& [k, a] : v.items())
    if (a.is_object()) {
      auto an = read_lenient<AnimationDoc>(a);
      out.entries.emplace_back(an.name.value_or(k), std::move(an));
    }
  return true;
}

const std::vector<GuiElement>& GuiDoc::element_list() const {
  static const std::vector<GuiElement> none;
  return elements ? *elements : none;
}

std::string block_entity_tick(const BlockEntityDoc& be) {
  // The studio stores the statements under `tickCode`, switched on by `hasTicker`; a
  // document without the switch may still carry the short `tick` key.
  if (be.has_ticker) return *be.has_ticker ? be.tick_code.code : std::string();
  return be.tick.code;
}

}  // namespace quor::kilngen
