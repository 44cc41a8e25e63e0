/*
 * Tests the prompt builders of the assistant by calling them directly and comparing exact strings
 * or parsed JSON. The builders covered are template lookup, the filling of {context}, the CLI
 * system prompt with effort and chat history, the CLI user message and argument list, and the HTTP
 * request body. Case tables run under SCOPED_TRACE so a failing row names itself.
 */
#include <gtest/gtest.h>

#include "kilnai/api.h"
#include "kilnai/prompt.h"
#include "kit/temp_home.h"

namespace quor::kilnai {
namespace {

using testkit::spit;
using testkit::TempDir;

TEST(AiPrompt, TemplateComesFromTheFirstReadableUtf8File) {
  TempDir d;
  auto missing = d.path() / "missing.txt";
  auto broken = d.path() / "broken.txt";
  auto good = d.path() / "good.txt";
  spit(broken, "bad \xC3( text {context}");
  spit(good, "Hallo {context}!");
  // Files are tried in order: the missing one and the one holding text that is not valid UTF-8 are
  // passed over, and the first good one wins.
  EXPECT_EQ(load_prompt_template_from({missing, broken, good}, "builtin"), "Hallo {context}!");
  // When no file qualifies, the fallback argument comes back unchanged.
  EXPECT_EQ(load_prompt_template_from({missing, broken}, "builtin"), "builtin");
}

TEST(AiPrompt, BuiltInTextTakesTheSummaryAndATemplateWithoutPlaceholderDoesNot) {
  EXPECT_EQ(fill_context(kCliDefaultPrompt, "Mod X"),
            "Du bist KilnAI, der intelligente Modding-Assistent in Kilnworks.\n"
            "Du hilfst beim Erstellen von Minecraft Forge Mods (1.20.1).\n"
            "Antworte auf Deutsch. Halte deine Antworten kurz und präzise.\n\nAktuelles Projekt:\nMod X");
  // Every placeholder is replaced, and the inserted text is not scanned again: "a{context}" put in
  // twice stays literal.
  EXPECT_EQ(fill_context("{context}|{context}", "a{context}"), "a{context}|a{context}");
  // A template with no placeholder drops the summary rather than appending it.
  EXPECT_EQ(fill_context("no summary", "Mod X"), "no summary");
}

// Effort is matched exactly: only "high" and "low" add text, and "HIGH" or "medium" add none.
// History counts only when it is a JSON array: an empty array adds just the heading, while an
// object or non-JSON adds nothing. In the last row "ai" and "assistant" become Assistant, and any
// other role or none becomes User. Items whose content is not a non-empty string, and items that
// are not objects, are dropped. The effort text comes before the history.
TEST(AiPrompt, CliSystemPromptAddsEffortAndHistory) {
  const std::string high = "\n\nDenke gründlich nach und prüfe deine Lösung sorgfältig, bevor du antwortest.";
  const std::string low = "\n\nAntworte knapp und direkt; überlege nicht lange.";
  const std::string head = "\n\n## Bisheriger Chatverlauf:";
  struct Case {
    std::optional<std::string> effort, history;
    std::string tail;
  } cases[] = {
      {"high", std::nullopt, high},
      {"low", std::nullopt, low},
      {"HIGH", std::nullopt, ""},
      {"medium", std::nullopt, ""},
      {std::nullopt, "[]", head},
      {std::nullopt, R"({"role":"user","content":"x"})", ""},
      {std::nullopt, "not json", ""},
      {"low",
       R"([{"role":"ai","content":"A1"},{"role":"assistant","content":"A2"},{"role":"user","content":"U1"},)"
       R"({"role":"system","content":"S"},{"content":"N"},{"role":"ai","content":5},{"role":"ai","content":""},7])",
       low + head + "\n\nAssistant: A1\n\nAssistant: A2\n\nUser: U1\n\nUser: S\n\nUser: N"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.effort.value_or("-") + " / " + c.history.value_or("-"));
    EXPECT_EQ(cli_system_prompt("P {context}", "ctx", c.effort, c.history), "P ctx" + c.tail);
  }
}

TEST(AiPrompt, CliMessageNotesPicturesAndArgumentsKeepTheToolsOrder) {
  // With no images the message is left untouched.
  EXPECT_EQ(cli_user_message("Hi", 0), "Hi");
  EXPECT_EQ(cli_user_message("Hi", 2),
            "Hi\n[Hinweis: Der User hat 2 Bild(er) angehängt. Im CLI-Modus ist Bildanalyse nicht möglich. Bitte den "
            "User, den API-Modus in den Einstellungen zu aktivieren oder das Bild zu beschreiben.]");
  const std::vector<std::string> tail{"--verbose",   "--output-format",
                                      "stream-json", "--include-partial-messages",
                                      "--max-turns", "1",
                                      "--tools",     "",
                                      "--",          "m"};
  // An empty model string and a null model give the same list, with no --model pair at all.
  auto plain = cli_arguments("m", "/p", std::string());
  std::vector<std::string> want{"-p", "--system-prompt-file", "/p"};
  want.insert(want.end(), tail.begin(), tail.end());
  EXPECT_EQ(plain, want);
  EXPECT_EQ(cli_arguments("m", "/p", std::nullopt), want);
  // The model pair goes right after the prompt file path, at index 3, so "--" and the message stay
  // last.
  want.insert(want.begin() + 3, {"--model", "opus"});
  EXPECT_EQ(cli_arguments("m", "/p", std::string("opus")), want);
}

ApiRequest api(std::string model, std::optional<std::string> effort) {
  ApiRequest r;
  r.model = std::move(model);
  r.effort = std::move(effort);
  r.message = "Hi";
  return r;
}

// The "haiku" check is case-sensitive: "claude-3-5-haiku" gets no thinking but "claude-HAIKU"
// does. Effort must be exactly "medium" or "high" to turn thinking on. max_tokens is 4096 plus the
// budget: medium gives 4096 + 2048 = 6144, and high gives 4096 + 4096 = 8192.
TEST(AiPrompt, ApiBodyThinkingDependsOnModelAndEffort) {
  struct Case {
    std::string model;
    std::optional<std::string> effort;
    int max_tokens;
    std::string thinking;  // compact, or "" for none
  } cases[] = {
      {"claude-3-5-haiku", "high", 4096, ""},
      {"claude-sonnet-4", "medium", 6144, R"({"budget_tokens":2048,"type":"enabled"})"},
      {"claude-sonnet-4", "high", 8192, R"({"budget_tokens":4096,"type":"enabled"})"},
      {"claude-sonnet-4", "low", 4096, ""},
      {"claude-sonnet-4", "High", 4096, ""},
      {"claude-sonnet-4", std::nullopt, 4096, ""},
      {"claude-HAIKU", "high", 8192, R"({"budget_tokens":4096,"type":"enabled"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model + " " + c.effort.value_or("-"));
    auto body = Json::parse(api_request_body(api(c.model, c.effort), "S"));
    EXPECT_EQ(body["max_tokens"], c.max_tokens);
    EXPECT_EQ(body.contains("thinking") ? body["thinking"].dump() : "", c.thinking);
  }
}

// The body is compact with keys sorted. In history, "ai" maps to assistant, while "user" and
// "assistant" both map to user, and entries with empty or missing content are dropped. Of the four
// images, only the first, in the exact "data:TYPE;base64," form, is sent. The upper-case BASE64
// one, the one with an extra parameter and the file path are all left out. The image blocks come
// before the text block in the last message.
TEST(AiPrompt, ApiBodyIsCompactWithSortedKeysHistoryAndPictures) {
  ApiRequest r = api("m", "medium");
  r.history = R"([{"role":"user","content":"u"},{"role":"ai","content":"a"},{"role":"assistant","content":"x"},)"
              R"({"content":""},{"role":"ai"}])";
  r.images = std::vector<std::string>{"data:image/png;base64,AAA=", "C:\\bild.png", "data:image/gif;BASE64,x",
                                      "data:image/jpeg;charset=x;base64,BBB"};
  EXPECT_EQ(api_request_body(r, "Sys \"1\""),
            R"({"max_tokens":6144,"messages":[{"content":"u","role":"user"},{"content":"a","role":"assistant"},)"
            R"({"content":"x","role":"user"},{"content":[)"
            R"({"source":{"data":"AAA=","media_type":"image/png","type":"base64"},"type":"image"},)"
            R"({"text":"Hi","type":"text"}],"role":"user"}],"model":"m","stream":true,"system":"Sys \"1\"",)"
            R"("thinking":{"budget_tokens":2048,"type":"enabled"}})");

  // With no images the content is a plain string again, and a history that is an object adds no
  // messages.
  r.images = std::vector<std::string>{};
  r.history = R"({"role":"user","content":"u"})";
  auto body = Json::parse(api_request_body(r, "S"));
  EXPECT_EQ(body["messages"].dump(), R"([{"content":"Hi","role":"user"}])");
}

}  // namespace
}  // namespace quor::kilnai
