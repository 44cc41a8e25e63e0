#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The assistant's system prompt and the parts both answer modes share.
namespace quor::kilnai {

extern const char* const kCliDefaultPrompt;
extern const char* const kApiDefaultPrompt;

// The template from "prompts/kiln_ai.txt" beside the program file, else from the working
// folder, else `builtin`: the first that reads as UTF-8 text. Never fails.
std::string load_prompt_template(std::string_view builtin);
// The same lookup over explicit candidate files (the tests' seam).
std::string load_prompt_template_from(const std::vector<std::filesystem::path>& candidates, std::string_view builtin);

// Every "{context}" replaced by the project summary.
std::string fill_context(std::string_view tmpl, std::string_view context);

// One earlier turn of the chat as the page sends it in `history` (a JSON array text).
struct ChatTurn {
  std::string role;     // "user" when the entry had no string role
  std::string content;  // never empty
};
// The usable turns (objects with a non-empty string content), or none when `history` is
// absent or not a JSON array.
std::optional<std::vector<ChatTurn>> parse_history(const std::optional<std::string>& history);

// Command-line mode: the system prompt with the effort sentence and the chat so far.
std::string cli_system_prompt(std::string_view tmpl, std::string_view context, const std::optional<std::string>& effort,
                              const std::optional<std::string>& history);
// The message with the note that pictures cannot be analysed in this mode.
std::string cli_user_message(std::string_view message, size_t image_count);
// The arguments for the `claude` tool: every option first, then "--" and the user's message
// as the last argument, so a message starting with "-" is never read as an option (it could
// otherwise hand the tool back the tools or permissions the launcher withholds).
std::vector<std::string> cli_arguments(const std::string& user_message, const std::string& prompt_file,
                                       const std::optional<std::string>& model);

}  // namespace quor::kilnai
