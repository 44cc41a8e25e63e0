/*
 * Builds the text both answer modes send: a prompt template read from a file or the built-in one,
 * its "{context}" marks filled, and the page's JSON chat history turned into turns. For
 * command-line mode it also adds the effort sentence, the history block, the image note and the
 * tool's arguments. parse_history serves both cli_system_prompt here and the HTTP mode's request
 * body.
 */
#include "kilnai/prompt.h"

#include "base/failure.h"
#include "base/fileio.h"
#include "base/json.h"
#include "platform/update_swap.h"
#include "util/text.h"

namespace quor::kilnai {

namespace fs = std::filesystem;

const char* const kCliDefaultPrompt =
    "Du bist KilnAI, der intelligente Modding-Assistent in Kilnworks.\n"
    "Du hilfst beim Erstellen von Minecraft Forge Mods (1.20.1).\n"
    "Antworte auf Deutsch. Halte deine Antworten kurz und präzise.\n"
    "\n"
    "Aktuelles Projekt:\n"
    "{context}";

const char* const kApiDefaultPrompt =
    "Du bist KilnAI, der intelligente Modding-Assistent in Kilnworks.\n"
    "Antworte auf Deutsch.\n"
    "\n"
    "Aktuelles Projekt:\n"
    "{context}";

std::string load_prompt_template_from(const std::vector<fs::path>& candidates, std::string_view builtin) {
  for (const auto& p : candidates) {
    auto text = base::read_file(p);
    // A file that is missing or not valid UTF-8 is passed over for the next candidate.
    if (text && util::is_valid_utf8(*text)) return *text;
  }
  return std::string(builtin);
}

std::string load_prompt_template(std::string_view builtin) {
  std::vector<fs::path> candidates;
  // If the program's path cannot be found, only the working-folder candidate is tried.
  ignore_failure("look beside the program file: without its path the working folder and the built-in text remain",
                 [&] { candidates.push_back(platform::current_executable().parent_path() / "prompts" / "kiln_ai.txt"); });
  candidates.push_back(fs::path("prompts") / "kiln_ai.txt");
  return load_prompt_template_from(candidates, builtin);
}

std::string fill_context(std::string_view tmpl, std::string_view context) {
  static constexpr std::string_view kKey = "{context}";
  std::string out;
  size_t pos = 0;
  for (;;) {
    // The search runs over the template, never over the text already filled in, so a "{context}"
    // inside the project summary stays as it is; "a{context}b" with context "X" gives "aXb".
    size_t hit = tmpl.find(kKey, pos);
    if (hit == std::string_view::npos) break;
    out.append(tmpl.substr(pos, hit - pos));
    out.append(context);
    pos = hit + kKey.size();
  }
  out.append(tmpl.substr(pos));
  return out;
}

std::optional<std::vector<ChatTurn>> parse_history(const std::optional<std::string>& history) {
  if (!history) return std::nullopt;
  Json arr;
  try {
    arr = parse_lenient(*history);
  } catch (const JsonError&) {
    return std::nullopt;  // not JSON: the page's history is left out, as if absent
  }
  if (!arr.is_array()) return std::nullopt;
  std::vector<ChatTurn> turns;
  for (const auto& e : arr) {
    if (!e.is_object()) continue;
    auto c = e.find("content");
    // Entries with missing, non-string or empty content are dropped, which keeps ChatTurn::content
    // non-empty.
    if (c == e.end() || !c->is_string() || c->get_ref<const std::string&>().empty()) continue;
    auto r = e.find("role");
    std::string role = r != e.end() && r->is_string() ? r->get<std::string>() : "user";
    turns.push_back({std::move(role), c->get<std::string>()});
  }
  return turns;
}

std::string cli_system_prompt(std::string_view tmpl, std::string_view context, const std::optional<std::string>& effort,
                              const std::optional<std::string>& history) {
  std::string out = fill_context(tmpl, context);
  // Any other effort, or none, adds no sentence.
  if (effort == "high")
    out += "\n\nDenke gründlich nach und prüfe deine Lösung sorgfältig, bevor du antwortest.";
  else if (effort == "low")
    out += "\n\nAntworte knapp und direkt; überlege nicht lange.";
  if (auto turns = parse_history(history)) {
    out += "\n\n## Bisheriger Chatverlauf:";
    for (const auto& t : *turns) {
      // Only "assistant" and "ai" are labelled Assistant; every other role, "system" included,
      // shows as User.
      const char* label = t.role == "assistant" || t.role == "ai" ? "Assistant" : "User";
      out += "\n\n";
      out += label;
      out += ": ";
      out += t.content;
    }
  }
  return out;
}

std::string cli_user_message(std::string_view message, size_t image_count) {
  std::string out(message);
  if (image_count > 0) {
    // Only the number of pictures reaches the tool; the pictures themselves are not passed in this
    // mode.
    out += "\n[Hinweis: Der User hat " + std::to_string(image_count) +
           " Bild(er) angehängt. Im CLI-Modus ist Bildanalyse nicht möglich. Bitte den User, den API-Modus in den "
           "Einstellungen zu aktivieren oder das Bild zu beschreiben.]";
  }
  return out;
}

std::vector<std::string> cli_arguments(const std::string& user_message, const std::string& prompt_file,
                                       const std::optional<std::string>& model) {
  std::vector<std::string> a{"-p", "--system-prompt-file", prompt_file};
  if (model && !model->empty()) {
    a.push_back("--model");
    a.push_back(*model);
  }
  // The empty string after "--tools" is passed as that option's own value.
  for (const char* s :
       {"--verbose", "--output-format", "stream-json", "--include-partial-messages", "--max-turns", "1", "--tools", "", "--"})
    a.push_back(s);
  a.push_back(user_message);
  return a;
}

}  // namespace quor::kilnai
