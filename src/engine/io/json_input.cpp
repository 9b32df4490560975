/*
 * Reads JSON and text under limits on size and nesting, and reports bad input through a result
 * value and a readable reason. A file passes through readTextFile into parseJsonInput, which
 * checks bracket depth on the raw text, parses it, and only after a failure parses again with
 * FaultFinder to learn where the fault is. jsonReason and jsonPlace turn the exception and byte
 * offset into the message. readBoundedLine serves line-based streams on its own, and lineTooLong
 * words its refusal.
 */
#include "engine/backend/json_input.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fizz {

using nlohmann::json;

namespace {

// The offset of the first bracket opening level maxDepth + 1, or npos.
// Brackets inside strings do not count; the text need not be valid JSON.
std::size_t tooDeepAt(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With maxDepth 2, "[[[" returns offset 2, the third bracket.
      if (++depth > maxDepth) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // Stray closers stop at depth 0, so "]][[[" cannot earn extra levels.
      --depth;
    }
  }
  return std::string_view::npos;
}

// Walks the text without building anything, to learn where the first fault is.
struct FaultFinder : nlohmann::json_sax<json> {
  std::size_t position = 0;  // offset of the fault
  std::string reason;
  // Returning true keeps the parser going; the values themselves are dropped.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t at, const std::string& token, const nlohmann::detail::exception& e) override {
    // The byte last read; a number too large is placed at its start (its
    // token is the number as written; others show control bytes escaped).
    position = at > 0 ? at - 1 : 0;
    // Error 406 is number overflow. For "[1e999]" six bytes are read when it is raised and the
    // token has five, so the position is 1.
    if (e.id == 406 && token.size() <= at) position = at - token.size();
    reason = jsonReason(e);
    return false;
  }
};

}  // namespace

std::string jsonPlace(std::string_view text, std::size_t byte) {
  if (byte > text.size()) byte = text.size();
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < byte; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  if (text.find('\n') == std::string_view::npos) return "column " + std::to_string(column);  // one line
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Strips the library's "[json.exception...] " tag and its "parse error at ...: " lead, because the
// caller adds its own place. Text without these prefixes passes through unchanged.
std::string jsonReason(const std::exception& e) {
  std::string what = e.what();
  if (what.rfind("[json.exception", 0) == 0)
    if (const auto close = what.find("] "); close != std::string::npos) what.erase(0, close + 2);
  if (what.rfind("parse error", 0) == 0)
    if (const auto colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
  return what;
}

bool parseJsonInput(std::string_view text, json& out, std::string& why, int maxDepth) {
  out = nullptr;
  if (const std::size_t at = tooDeepAt(text, maxDepth); at != std::string_view::npos) {
    why = "nested deeper than " + std::to_string(maxDepth) + " levels at " + jsonPlace(text, at);
    return false;
  }
  try {
    out = json::parse(text.begin(), text.end());
    return true;
  } catch (const std::exception& e) {
    out = nullptr;
    FaultFinder finder;
    std::string reason = jsonReason(e);
    // The end of the text is reported if the second pass yields no position; the first exception's
    // reason then stands.
    std::size_t at = text.size();
    try {
      if (!json::sax_parse(text.begin(), text.end(), &finder) && !finder.reason.empty()) {
        reason = finder.reason;
        at = finder.position;
      }
    } catch (const std::exception&) {
    }
    why = "not valid JSON at " + jsonPlace(text, at) + ": " + reason;
    return false;
  }
}

bool readTextFile(const std::string& path, std::string& out, std::string& why, std::size_t maxBytes) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    why = "cannot read the file (" + ec.message() + ")";
    return false;
  }
  if (size > maxBytes) {
    why = "the file is larger than " + std::to_string(maxBytes >> 20) + " MiB";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot open the file";
    return false;
  }
  std::ostringstream ss;
  // An empty file sets failbit on ss, yet str() still gives the empty string, so it reads as empty
  // text.
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// Reads straight from the stream buffer, so the stream's state bits are set by hand here: eofbit
// at the end of input, and failbit too when not one byte was read. A last line without a newline
// still counts as a line.
LineRead readBoundedLine(std::istream& in, std::string& line, std::size_t maxBytes) {
  line.clear();
  std::streambuf* buf = in.rdbuf();
  if (!buf || !in.good()) return LineRead::End;
  bool any = false, tooLong = false;
  for (;;) {
    const int c = buf->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      if (!any) {
        in.setstate(std::ios::failbit);
        return LineRead::End;
      }
      break;
    }
    any = true;
    if (c == '\n') break;
    // The rest of an overlong line is consumed but not stored, so the next call starts on the
    // following line.
    if (tooLong) continue;
    if (line.size() >= maxBytes + 1) {  // one byte of room for a '\r' before the '\n'
      tooLong = true;
      line.clear();
      line.shrink_to_fit();
      continue;
    }
    line.push_back(static_cast<char>(c));
  }
  // With maxBytes 3, "abc\r\n" is stored as four bytes and trimmed to three, while "abcd\n" stays
  // at four and is too long.
  if (!tooLong && !line.empty() && line.back() == '\r') line.pop_back();
  if (!tooLong && line.size() > maxBytes) tooLong = true;
  if (tooLong) {
    line.clear();
    return LineRead::TooLong;
  }
  return LineRead::Line;
}

std::string lineTooLong(std::size_t lineNo, std::size_t maxBytes) {
  // Only whole multiples are shown in MiB: 2097152 gives "2 MiB", 1500000 gives "1500000 bytes".
  const std::string size = maxBytes >= (1u << 20) && maxBytes % (1u << 20) == 0
                               ? std::to_string(maxBytes >> 20) + " MiB"
                               : std::to_string(maxBytes) + " bytes";
  return "line " + std::to_string(lineNo) + ": longer than " + size;
}

bool readJsonFile(const std::string& path, json& out, std::string& why, std::size_t maxBytes, int maxDepth) {
  // Cleared here because a failed read never reaches parseJsonInput.
  out = nullptr;
  std::string text;
  return readTextFile(path, text, why, maxBytes) && parseJsonInput(text, out, why, maxDepth);
}

}  // namespace fizz
