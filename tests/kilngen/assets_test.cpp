// The blockstate file as the game reads it: every state the block class declares must find
// exactly one entry (a "variants" key or a "multipart" part), else the game shows the
// missing-model cube for it. The reader below does what the game's model loader does with
// both forms, so a state without an entry or with two is caught.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "../kit/scoped.h"
#include "base/json.h"
#include "gen_fixture.h"
#include "util/text.h"

using namespace kilntest;
using quor::testkit::slurp;

namespace {

using State = std::map<std::string, std::string>;

// Empty pieces are kept: "a,,b" gives {"a", "", "b"}, and "" gives {""}.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t at; (at = s.find(sep, from)) != std::string::npos; from = at + 1) out.push_back(s.substr(from, at - from));
  out.push_back(s.substr(from));
  return out;
}

bool key_matches(const std::string& key, const State& st) {
  // An empty key is the game's catch-all variant and matches every state.
  if (key.empty()) return true;
  // Each "name=value" pair must equal the state's value. Pairs may come in any order, and
  // properties the key leaves out are free.
  for (const auto& kv : split(key, ',')) {
    auto eq = kv.find('=');
    auto it = st.find(kv.substr(0, eq));
    if (it == st.end() || it->second != kv.substr(eq + 1)) return false;
  }
  return true;
}

// Every property in the "when" object must hold. A value may list alternatives with '|', and a
// leading '!' inverts the test: "north|south" matches north, while "!north" matches east. A
// property the state lacks fails the part.
bool when_matches(const quor::Json& when, const State& st) {
  for (const auto& [name, value] : when.items()) {
    std::string v = value.get<std::string>();
    const bool negate = !v.empty() && v[0] == '!';
    if (negate) v.erase(0, 1);
    auto it = st.find(name);
    if (it == st.end()) return false;
    bool any = false;
    for (const auto& alt : split(v, '|')) any = any || alt == it->second;
    // Without '!' a miss fails; with '!' a hit fails.
    if (any == negate) return false;
  }
  return true;
}

// The entries one state matches, as "model" or "model y".
std::vector<std::string> entries_for(const quor::Json& file, const State& st) {
  std::vector<std::string> out;
  // The turn is added only when "y" is present, so an entry without one reads as the bare model
  // name.
  auto text = [](const quor::Json& e) {
    return e["model"].get<std::string>() + (e.contains("y") ? " " + std::to_string(e["y"].get<int>()) : "");
  };
  // Both forms are counted, so a file holding both would show a state covered twice.
  if (file.contains("variants"))
    for (const auto& [key, e] : file["variants"].items())
      if (key_matches(key, st)) out.push_back(text(e));
  if (file.contains("multipart"))
    for (const auto& part : file["multipart"])
      if (!part.contains("when") || when_matches(part["when"], st)) out.push_back(text(part["apply"]));
  return out;
}

// Every state of the properties' value lists, first property slowest.
std::vector<State> every_state(const std::vector<std::pair<std::string, std::vector<std::string>>>& props) {
  // Starting from one empty state lets the first property multiply it. For example, a{1,2} and
  // b{x,y} give a1bx, a1by, a2bx, a2by. A property with no values leaves no states.
  std::vector<State> out{State{}};
  for (const auto& [name, values] : props) {
    std::vector<State> next;
    for (const auto& st : out)
      for (const auto& v : values) {
        auto s = st;
        s[name] = v;
        next.push_back(std::move(s));
      }
    out = std::move(next);
  }
  return out;
}

// Both ends are included: numbers(2, 4) is {"2", "3", "4"}.
std::vector<std::string> numbers(int lo, int hi) {
  std::vector<std::string> out;
  for (int i = lo; i <= hi; ++i) out.push_back(std::to_string(i));
  return out;
}

}  // namespace

TEST(BlockAssets, BlockstateCoversEveryStateOnce) {
  const std::vector<std::string> bools{"true", "false"}, facing{"north", "east", "south", "west"};
  struct Case {
    const char* what;
    const char* props;
    const char* variants;
    std::vector<std::pair<std::string, std::vector<std::string>>> states;  // what the block class declares
    std::map<State, std::string> drawn;                                    // states with their own entry
    const char* form;
  };
  // Each case gives the properties and variants as the page sends them and the states the block
  // class should declare, in lower case with spaces as underscores. It also gives the states that
  // get their own entry and the expected form. Conditions that name undeclared values, repeat a
  // state or carry extra properties must draw nothing. When a state is named twice, only the first
  // condition counts. The tables put 32 states in the variants form and 1681 or more in the
  // multipart form.
  const Case cases[] = {
      {"an int lists only its ends; a state between them is drawn",
       R"([{"name":"level","type":"int","values":["0","15"],"defaultValue":"0"}])",
       R"([{"condition":"level=3","textureUrl":"data:x;base64,QQ==","rotationY":90}])",
       {{"level", numbers(0, 15)}},
       {{{{"level", "3"}}, "mo:block/b_level_3 90"}},
       "variants"},
      {"a boolean lists one value",
       R"([{"name":"Is Lit","type":"boolean","values":["true"]}])",
       R"([{"condition":"Is Lit=true","textureUrl":"data:x;base64,QQ=="}])",
       {{"is_lit", bools}},
       {{{{"is_lit", "true"}}, "mo:block/b_is_lit_true"}},
       "variants"},
      {"facing lists two directions, an int's number given as a JSON number",
       R"([{"name":"facing","type":"enum","values":["south","north"]},{"name":"age","type":"int","values":[2,"4"]}])",
       R"([{"condition":"facing=west,age=3","rotationY":180},{"condition":"facing=up,age=3","textureUrl":"data:x;base64,QQ=="},
           {"condition":"facing=north,age=-3","textureUrl":"data:x;base64,QQ=="},{"condition":"facing=north,age=3.0","textureUrl":"data:x;base64,QQ=="},
           {"condition":"facing=north","textureUrl":"data:x;base64,QQ=="},{"condition":"age=3,facing=north","textureUrl":"data:x;base64,QQ=="},
           {"condition":"facing=north,age=3,lit=true","textureUrl":"data:x;base64,QQ=="}])",
       {{"facing", facing}, {"age", numbers(2, 4)}},
       {{{{"facing", "west"}, {"age", "3"}}, "mo:block/b 180"}},
       "variants"},
      {"conditions typed as a person types them name the states in the game's names",
       R"([{"name":"Facing","type":"enum","values":["North","East","South","West"],"defaultValue":"North"},
           {"name":"lit","type":"boolean","values":["true","false"]},{"name":"level","type":"int","values":["0","+3"]}])",
       R"([{"condition":"Facing=East,lit=True,level=+2","textureUrl":"data:x;base64,QQ==","rotationY":90},
           {"condition":"facing=SOUTH,Lit=false,level=02","rotationY":180},
           {"condition":"Facing=West,lit=true,level= 3 ","textureUrl":"data:x;base64,QQ=="}])",
       {{"facing", facing}, {"lit", bools}, {"level", numbers(0, 3)}},
       {{{{"facing", "east"}, {"lit", "true"}, {"level", "2"}}, "mo:block/b_facing_east_lit_true_level_2 90"},
        {{{"facing", "south"}, {"lit", "false"}, {"level", "2"}}, "mo:block/b 180"},
        {{{"facing", "west"}, {"lit", "true"}, {"level", "3"}}, "mo:block/b_facing_west_lit_true_level_3"}},
       "variants"},
      {"a property without a type whose values are no booleans is an enum of them",
       R"([{"name":"colour","values":["red","Green","blue"],"defaultValue":"red"},{"name":"on","type":"","values":[]}])",
       R"([{"condition":"colour=RED,on=true","textureUrl":"data:x;base64,QQ=="}])",
       {{"colour", {"red", "green", "blue"}}, {"on", bools}},
       {{{{"colour", "red"}, {"on", "true"}}, "mo:block/b_colour_red_on_true"}},
       "variants"},
      {"a variant without an image keeps the block's model; a turn of 0 is no turn",
       R"([{"name":"lit","type":"boolean","values":["true","false"]}])",
       R"([{"condition":"lit=true","textureUrl":""},{"condition":"lit=false","textureUrl":"data:x;base64,QQ==","rotationY":0}])",
       {{"lit", bools}},
       {{{{"lit", "false"}}, "mo:block/b_lit_false"}},
       "variants"},
      {"\"Facing\" listing up is the horizontal facing; its files take the game's names",
       R"([{"name":"Facing","type":"enum","values":["north","up","south"],"defaultValue":"up"}])",
       R"([{"condition":"Facing=south","textureUrl":"data:x;base64,QQ==","rotationY":180},{"condition":"Facing=up","textureUrl":"data:x;base64,QQ=="}])",
       {{"facing", facing}},
       {{{{"facing", "south"}}, "mo:block/b_facing_south 180"}},
       "variants"},
      {"a facing typed neither boolean nor int nor enum is still the facing",
       R"([{"name":"facing","type":"direction","values":["south"]}])",
       "[]",
       {{"facing", facing}},
       {},
       "variants"},
      {"too many states for a key each: the multipart form",
       R"([{"name":"power","type":"int","values":["0","1999"]},{"name":"facing","type":"enum","values":["north"]},
           {"name":"lit","type":"boolean","values":["false","true"]}])",
       R"([{"condition":"power=7,facing=east,lit=true","textureUrl":"data:x;base64,QQ=="},
           {"condition":"power=7,facing=east,lit=false","rotationY":270},
           {"condition":"power=1999,facing=north,lit=true","textureUrl":"data:x;base64,QQ=="},
           {"condition":"power=7,facing=east,lit=true","rotationY":90},
           {"condition":"power=2000,facing=north,lit=true","textureUrl":"data:x;base64,QQ=="}])",
       {{"power", numbers(0, 1999)}, {"facing", facing}, {"lit", bools}},
       {{{{"power", "7"}, {"facing", "east"}, {"lit", "true"}}, "mo:block/b_power_7_facing_east_lit_true"},
        {{{"power", "7"}, {"facing", "east"}, {"lit", "false"}}, "mo:block/b 270"},
        {{{"power", "1999"}, {"facing", "north"}, {"lit", "true"}}, "mo:block/b_power_1999_facing_north_lit_true"}},
       "multipart"},
      {"an enum of its own: states and variants under the game's names",
       R"([{"name":"My Mode","type":"enum","values":["Red","b","red",3]},{"name":"shape","type":"enum"}])",
       R"([{"condition":"My Mode=Red,shape=none","textureUrl":"data:x;base64,QQ=="},{"condition":"My Mode=3,shape=none","rotationY":90},
           {"condition":"My Mode=green,shape=none","textureUrl":"data:x;base64,QQ=="},{"condition":"my_mode=RED,shape=none","rotationY":90}])",
       {{"my_mode", {"red", "b", "3"}}, {"shape", {"none"}}},
       {{{{"my_mode", "red"}, {"shape", "none"}}, "mo:block/b_my_mode_red_shape_none"},
        {{{"my_mode", "3"}, {"shape", "none"}}, "mo:block/b 90"}},
       "variants"},
      {"an enum in the multipart form",
       R"([{"name":"power","type":"int","values":["0","999"]},{"name":"Kind","type":"other","values":["A","b"]}])",
       R"([{"condition":"power=7,Kind=A","textureUrl":"data:x;base64,QQ=="}])",
       {{"power", numbers(0, 999)}, {"kind", {"a", "b"}}},
       {{{{"power", "7"}, {"kind", "a"}}, "mo:block/b_power_7_kind_a"}},
       "multipart"},
      {"too many states and nothing drawn",
       R"([{"name":"a","type":"int","values":["0","40"]},{"name":"b","type":"int","values":["0","40"]}])",
       "[]",
       {{"a", numbers(0, 40)}, {"b", numbers(0, 40)}},
       {},
       "multipart"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    quor::testkit::TempDir tmp;
    // A minimal mod: modId "mo" and one block "b" built from the case's properties and variants.
    generate(tmp.path(), std::string(R"({"modId":"mo","blocks":[{"name":"b","blockstateProperties":)") + c.props +
                             R"(,"blockstateVariants":)" + c.variants + "}]}");
    const auto file = quor::Json::parse(slurp(tmp.path() / "src/main/resources/assets/mo/blockstates/b.json"));
    EXPECT_TRUE(file.contains(c.form));
    size_t checked = 0;
    for (const auto& st : every_state(c.states)) {
      auto got = entries_for(file, st);
      auto it = c.drawn.find(st);
      // Each state must find exactly one entry: the block's own model when it is not drawn,
      // otherwise its own entry. Zero or two entries both fail.
      const std::vector<std::string> want{it == c.drawn.end() ? "mo:block/b" : it->second};
      ASSERT_EQ(got, want) << "state " << quor::Json(st).dump();
      ++checked;
    }
    // Guards against an empty state list making the loop above prove nothing.
    EXPECT_GT(checked, 0u);
    // A key naming a state the block does not declare is one the game reports as unknown.
    const auto all = every_state(c.states);
    // value() gives an empty object for a multipart file, so the loop checks keys only in the
    // variants form.
    const auto keys = file.value("variants", quor::Json::object());
    for (const auto& item : keys.items()) {
      const std::string key = item.key();
      EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const State& st) { return key_matches(key, st); })) << "key " << key;
    }
  }
}

// Twelve ints of 0..9 make 10^12 states: the file stays as small as the drawn variants make it.
TEST(BlockAssets, HugeStateSpaceStaysSmall) {
  // Twelve int properties p0..p11, each listed by its ends 0 and 9.
  std::string props;
  for (int i = 0; i < 12; ++i)
    props += std::string(i ? "," : "") + R"({"name":"p)" + std::to_string(i) + R"(","type":"int","values":["0","9"]})";
  std::string cond;
  // A condition that sets every property to 5.
  for (int i = 0; i < 12; ++i) cond += std::string(i ? "," : "") + "p" + std::to_string(i) + "=5";
  quor::testkit::TempDir tmp;
  generate(tmp.path(), R"({"modId":"mo","blocks":[{"name":"b","blockstateProperties":[)" + props +
                           R"(],"blockstateVariants":[{"condition":")" + cond + R"(","textureUrl":"data:x;base64,QQ=="}]}]})");
  const auto file = quor::Json::parse(slurp(tmp.path() / "src/main/resources/assets/mo/blockstates/b.json"));
  ASSERT_TRUE(file.contains("multipart"));
  EXPECT_EQ(file["multipart"].size(), 13u);  // one rest per property, one for the drawn state
  State drawn, near;
  for (int i = 0; i < 12; ++i) drawn["p" + std::to_string(i)] = near["p" + std::to_string(i)] = "5";
  // near differs only in the last property, so the drawn part must require all twelve to match.
  near["p11"] = "4";
  std::string suffix = cond;
  // The model name is the condition with ',' and '=' turned into '_', as in the case table above.
  for (auto& ch : suffix)
    if (ch == ',' || ch == '=') ch = '_';
  EXPECT_EQ(entries_for(file, drawn), std::vector<std::string>{"mo:block/b_" + suffix});
  // near gets the block's own model once, from the rest parts, and nothing from the drawn part.
  EXPECT_EQ(entries_for(file, near), std::vector<std::string>{"mo:block/b"});
}

// A variant with a face image of its own is a cube of six faces. Each face shows its own image,
// else the variant's texture, else what the block shows there, else the placeholder; the
// export's resources test runs the same three blocks.
TEST(BlockAssets, VariantDrawnPerFaceFillsEveryFace) {
  // The payload is the tag itself, base64-encoded, so the bytes written to a PNG name the source
  // that filled that face.
  const auto img = [](const char* tag) { return "data:image/png;base64," + quor::util::base64(tag); };
  struct Case {
    const char* what;
    std::string look, variant;
    std::map<std::string, std::string> faces;  // a face's bytes, "placeholder" for the placeholder
  };
  // emplace does not overwrite, so faces already given keep their value: all("block", {{"north",
  // "variant n"}}) gives north "variant n" and the other five "block".
  const auto all = [](const std::string& tag, std::map<std::string, std::string> more) {
    for (const char* f : {"up", "down", "north", "south", "east", "west"}) more.emplace(f, tag);
    return more;
  };
  // In the first case the variant's texture beats the block's own north face. In the second, an
  // empty east image is ignored and the face falls back to the block's texture. In the third, up
  // comes from the block, down from the variant, and the rest from the placeholder.
  const Case cases[] = {
      {"a block drawn per face, its variant with a texture and a top",
       R"("textureMode":"per_face","textureUrl":")" + img("block") + R"(","faceTextures":{"up":")" + img("block up") +
           R"(","north":")" + img("block n") + R"("})",
       R"("textureUrl":")" + img("variant") + R"(","faceTextures":{"up":")" + img("variant up") + R"("})",
       all("variant", {{"up", "variant up"}})},
      {"a block of one texture, its variant with face images only", R"("textureUrl":")" + img("block") + R"(")",
       R"("faceTextures":{"north":")" + img("variant n") + R"(","east":""})", all("block", {{"north", "variant n"}})},
      {"a block drawn per face without a texture, its variant with one face",
       R"("textureMode":"per_face","faceTextures":{"up":")" + img("block up") + R"("})",
       R"("faceTextures":{"down":")" + img("variant down") + R"("})",
       all("placeholder", {{"up", "block up"}, {"down", "variant down"}})},
  };
  // The placeholder is read from the source tree so that face bytes can be compared with it.
  const std::string placeholder = slurp(std::filesystem::path(QUOR_SOURCE_DIR) / "src/kilngen/shared/placeholder.png");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    quor::testkit::TempDir tmp;
    generate(tmp.path(), R"({"modId":"mo","blocks":[{"name":"lamp",)" + c.look +
                             R"(,"blockstateProperties":[{"name":"lit","type":"boolean","values":["true","false"]}],)"
                             R"("blockstateVariants":[{"condition":"lit=true",)" +
                             c.variant + "}]}]}");
    const auto assets = tmp.path() / "src/main/resources/assets/mo";
    // The variant's model is named after the block and its condition, here lamp_lit_true.
    const auto model = quor::Json::parse(slurp(assets / "models/block/lamp_lit_true.json"));
    EXPECT_EQ(model["parent"], "minecraft:block/cube");
    std::map<std::string, std::string> shown;
    for (const auto& [face, want] : c.faces) {
      EXPECT_EQ(model["textures"][face], "mo:block/lamp_lit_true_" + face);
      const auto bytes = slurp(assets / ("textures/block/lamp_lit_true_" + face + ".png"));
      // Bytes are turned back into their tag, or into "placeholder", so the map compares with the
      // case's faces.
      shown[face] = bytes == placeholder ? "placeholder" : bytes;
    }
    EXPECT_EQ(shown, c.faces);
  }
}
