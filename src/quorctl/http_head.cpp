/*
 * Turns an HTTP request head into a RequestHead, or into a HeadRefusal carrying the status and
 * text to answer with. head_end finds where a head stops in a buffer, and parse_request_head then
 * splits it into lines with next_line: first the request line, then header fields up to the first
 * empty line, then a check for repeated Host fields, then the body length. Each reader fills the
 * shared RequestHead and stops at the first problem, so later steps only see input already
 * accepted. percent_decode serves both the path and, on demand, each query parameter.
 */
#include "quorctl/http_head.h"

#include <algorithm>
#include <charconv>

#include "util/text.h"

namespace quor::quorctl {
namespace {

bool is_token_char(char c) {
  if (util::is_ascii_alnum(c)) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// An empty name is not a token, so a line such as ": x" or an empty method is refused.
bool is_token(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), is_token_char); }

// Only ASCII letters change; bytes above 0x7f are kept as they are.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The next line of `rest` without its line end; `rest` moves past it.
std::string_view next_line(std::string_view& rest) {
  size_t end = rest.find('\n');
  if (end == std::string_view::npos) end = rest.size();
  std::string_view line = rest.substr(0, end);
  // The last line may have no '\n', so end equals size and end + 1 would run past it: "abc" gives
  // the line "abc" and leaves `rest` empty.
  rest.remove_prefix(std::min(rest.size(), end + 1));
  // Dropping a trailing CR makes CRLF and bare LF lines read alike.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

bool has_control_char(std::string_view s) {
  // Tab is allowed inside values; where char is signed, bytes of 0x80 and up are negative and
  // pass.
  return std::any_of(s.begin(), s.end(), [](char c) { return (c >= 0 && c < 0x20 && c != '\t') || c == 0x7f; });
}

std::optional<HeadRefusal> read_request_line(std::string_view line, RequestHead& head) {
  const size_t sp1 = line.find(' ');
  const size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
  // Exactly two spaces: "GET /a b HTTP/1.1" or a doubled space fails here.
  if (sp2 == std::string_view::npos || line.find(' ', sp2 + 1) != std::string_view::npos)
    return HeadRefusal{400, "malformed request line"};
  const std::string_view method = line.substr(0, sp1), target = line.substr(sp1 + 1, sp2 - sp1 - 1);
  const std::string_view version = line.substr(sp2 + 1);
  if (!is_token(method)) return HeadRefusal{400, "malformed method"};
  // HTTP/1.0 is remembered so keep_alive closes unless the client asks otherwise.
  if (version == "HTTP/1.0") {
    head.http10 = true;
  } else if (version != "HTTP/1.1") {
    return HeadRefusal{400, "unsupported HTTP version"};
  }
  if (target.size() > kMaxTargetBytes) return HeadRefusal{414, "request target too long"};
  if (target.empty() || target.front() != '/' || has_control_char(target))
    return HeadRefusal{400, "malformed request target"};
  // Only the path is decoded now, with '+' kept literal; the query stays raw for query_param.
  const size_t q = target.find('?');
  auto path = percent_decode(target.substr(0, q), false);
  if (!path) return HeadRefusal{400, "malformed request target"};
  head.method = std::string(method);
  head.path = std::move(*path);
  if (q != std::string_view::npos) head.query = std::string(target.substr(q + 1));
  return std::nullopt;
}

std::optional<HeadRefusal> read_field(std::string_view line, RequestHead& head) {
  // Checked before adding, so the 101st field is refused.
  if (head.fields.size() >= kMaxHeaderFields) return HeadRefusal{431, "too many header fields"};
  const size_t colon = line.find(':');
  // A name followed by white space, or a line folded onto the one before, is refused: both
  // have let requests be read one way here and another way elsewhere.
  if (colon == std::string_view::npos || !is_token(line.substr(0, colon))) return HeadRefusal{400, "malformed header field"};
  // Only the value is trimmed; "Host :" keeps its space in the name and fails is_token.
  const std::string_view value = trim(line.substr(colon + 1));
  if (has_control_char(value)) return HeadRefusal{400, "malformed header field"};
  head.fields.emplace_back(lower(line.substr(0, colon)), std::string(value));
  return std::nullopt;
}

std::optional<HeadRefusal> read_content_length(RequestHead& head) {
  // Any Transfer-Encoding is refused before a length is looked at, as chunked bodies are not read.
  if (head.field("transfer-encoding")) return HeadRefusal{411, "a request body needs a Content-Length"};
  std::optional<uint64_t> length;
  for (const auto& [name, value] : head.fields) {
    if (name != "content-length") continue;
    uint64_t n = 0;
    // from_chars takes digits only, so "12a" stops short and gives 400, while a number past 64
    // bits gives result_out_of_range and 413.
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (value.empty() || ec != std::errc() || end != value.data() + value.size()) {
      return HeadRefusal{ec == std::errc::result_out_of_range ? 413 : 400,
                         ec == std::errc::result_out_of_range ? "request body too large" : "malformed Content-Length"};
    }
    // Repeats must agree: "5" twice passes, "5" then "6" is refused.
    if (length && *length != n) return HeadRefusal{400, "conflicting Content-Length"};
    length = n;
  }
  head.content_length = length.value_or(0);
  if (head.content_length > kMaxBodyBytes) return HeadRefusal{413, "request body too large"};
  return std::nullopt;
}

}  // namespace

// Names are stored lowered, so callers must pass the name in lower case; the first match wins.
std::optional<std::string_view> RequestHead::field(std::string_view lower_name) const {
  for (const auto& [name, value] : fields)
    if (name == lower_name) return value;
  return std::nullopt;
}

std::optional<std::string> RequestHead::query_param(std::string_view name) const {
  std::string_view rest = query;
  while (!rest.empty()) {
    const size_t amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    rest.remove_prefix(amp == std::string_view::npos ? rest.size() : amp + 1);
    const size_t eq = pair.find('=');
    if (percent_decode(pair.substr(0, eq), true) != std::string(name)) continue;
    // A key without '=' yields an empty value: for "a=1&b", "b" gives "" and "c" gives none.
    if (eq == std::string_view::npos) return std::string();
    return percent_decode(pair.substr(eq + 1), true);
  }
  return std::nullopt;
}

bool RequestHead::keep_alive() const {
  // "close" anywhere in the value wins; otherwise HTTP/1.1 keeps the connection and HTTP/1.0 only
  // with "keep-alive".
  const std::string connection = lower(field("connection").value_or(""));
  if (connection.find("close") != std::string::npos) return false;
  return !http10 || connection.find("keep-alive") != std::string::npos;
}

std::optional<size_t> head_end(std::string_view buffer) {
  for (size_t at = buffer.find('\n'); at != std::string_view::npos; at = buffer.find('\n', at + 1)) {
    if (at + 1 < buffer.size() && buffer[at + 1] == '\n') return at + 2;
    // For "GET / HTTP/1.1\r\n\r\n" the first '\n' is at 15, followed by '\r' and '\n', so the head
    // ends at 18.
    if (at + 2 < buffer.size() && buffer[at + 1] == '\r' && buffer[at + 2] == '\n') return at + 3;
  }
  return std::nullopt;
}

std::variant<RequestHead, HeadRefusal> parse_request_head(std::string_view text) {
  // Checked first, so an oversized buffer handed on whole is refused with 431 unparsed.
  if (text.size() > kMaxHeadBytes) return HeadRefusal{431, "request head too large"};
  RequestHead head;
  std::string_view rest = text;
  if (auto refused = read_request_line(next_line(rest), head)) return *refused;
  // next_line gives an empty line at the blank line or when the text runs out, ending the fields
  // either way.
  for (std::string_view line = next_line(rest); !line.empty(); line = next_line(rest))
    if (auto refused = read_field(line, head)) return *refused;
  // With two, this server could check one host and the handler, or whatever else reads the
  // request, take the other.
  if (std::count_if(head.fields.begin(), head.fields.end(), [](const auto& f) { return f.first == "host"; }) > 1)
    return HeadRefusal{400, "more than one Host field"};
  if (auto refused = read_content_length(head)) return *refused;
  return head;
}

std::optional<std::string> percent_decode(std::string_view text, bool plus_is_space) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%') {
      // Both digits must exist: a trailing "%4" gives -1 and none; "%41" gives 4 * 16 + 1, 'A'.
      const int hi = i + 2 < text.size() ? util::hex_digit_value(text[i + 1]) : -1;
      const int lo = hi >= 0 ? util::hex_digit_value(text[i + 2]) : -1;
      if (lo < 0) return std::nullopt;
      c = static_cast<char>(hi * 16 + lo);
      if (c == '\0') return std::nullopt;
      i += 2;
    } else if (c == '+' && plus_is_space) {
      c = ' ';
    }
    out += c;
  }
  return out;
}

}  // namespace quor::quorctl
