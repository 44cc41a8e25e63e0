#pragma once
// Every Java name the generator writes, checked the way the files are: two elements (or an
// element and the generator's own code) that would end up with the same field or class name
// stop the run with a text naming both, before anything is written, instead of handing a
// project to Gradle that cannot compile or that silently uses the wrong class.
#include <map>
#include <string>
#include <string_view>

namespace quor::kilngen {

// Whether a class of java.lang has this name. Every class sees those names unqualified, so a
// class of the mod's own package named so hides them: the generated code's String, Override
// and SuppressWarnings, and whatever a snippet uses, would name the mod's class instead.
bool java_lang_type(std::string_view name);

class JavaNames {
 public:
  // The owner the generator's own members and imports are claimed under.
  static constexpr const char* kGenerated = "the generated code";

  // Claims `name` in `scope` ("class ModItems", "class LampBlock", ...) for `owner`
  // ("block 'Lamp'"). Class names are compared without case: classes become files, and
  // Windows does not tell "RubyOre" from "Rubyore".
  void field(const std::string& scope, const std::string& name, const std::string& owner);
  // A class of its own file in a package below the mod's ("" for the mod's own, "gui" for
  // its menus): the main class, a register, a block entity, a menu, a hand-written class.
  // A class beside generated classes may not take a name of java.lang, which it would hide from
  // them; one in a package of hand-written classes alone hides them only from its neighbours,
  // as in the exports.
  void type(const std::string& package, const std::string& name, const std::string& owner, bool beside_generated = true);
  // A simple name the registers' bodies see: a class nested in one of them (an element's
  // class) or one they import. A nested class hides a class of the package of that name, so
  // the registers name those in full where one could meet (a block entity beside an entity
  // "ruby_block"), and the two sets are claimed apart. The main class nests nothing and
  // imports nothing, so a mod id can be named like any of these.
  void nested(const std::string& name, const std::string& owner);
  // The longest name of the classes the element classes are nested in: their class files are
  // named "Outer$Name.class" (and "Outer$Name$1.class" for a class inside them), which must
  // fit a file name, so a type name that would not is refused.
  void nest_in(const std::string& outer) { outer_ = outer; }

 private:
  void check_length(size_t outer, const std::string& name, const std::string& owner) const;
  void claim(std::map<std::string, std::string>& taken, const std::string& key, const std::string& name,
             const std::string& scope, const std::string& owner);
  std::map<std::string, std::map<std::string, std::string>> fields_;  // scope -> name -> owner
  std::map<std::string, std::string> types_;                          // package/folded name -> owner
  std::map<std::string, std::string> nested_;                         // folded name -> owner
  std::string outer_;
};

}  // namespace quor::kilngen
