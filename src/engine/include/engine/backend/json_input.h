// JSON from outside the program (scene, prefab and clip files, the project
// list, settings, recordings, driver lines): parsed with a cap on nesting
// depth, and every fault of the JSON library turned into a reason with its
// line and column. Nothing here throws.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace fizz {

// Nesting caps, far above any real input: files nest a few dozen levels,
// driver lines and the values they carry a handful.
inline constexpr int kMaxFileJsonDepth = 512;
inline constexpr int kMaxLineJsonDepth = 64;

// Parses `text` into `out`. On a fault returns false and sets `why` to
// "not valid JSON at line L, column C: reason" (or "nested deeper than N
// levels at line L, column C"); `out` is then left null.
bool parseJsonInput(std::string_view text, nlohmann::json& out, std::string& why, int maxDepth = kMaxFileJsonDepth);

// Line and column (from 1) of a byte offset in `text`; only the column for
// one-line text (driver lines, recording entries).
std::string jsonPlace(std::string_view text, std::size_t byte);

// Reads a whole file of at most `maxBytes` into `out`; false with `why`
// (the file not named: callers name it).
bool readTextFile(const std::string& path, std::string& out, std::string& why, std::size_t maxBytes);

// Reads a whole file of at most `maxBytes` and parses it as above; `why`
// then says what is wrong without naming the file (callers name it).
bool readJsonFile(const std::string& path, nlohmann::json& out, std::string& why, std::size_t maxBytes,
                  int maxDepth = kMaxFileJsonDepth);

// Lines from outside (driver commands, recording entries) are at most this
// long, as the files the other readers take.
inline constexpr std::size_t kMaxInputLineBytes = 1 << 20;

enum class LineRead { Line, TooLong, End };

// Reads one line of at most `maxBytes` (its '\n' and a '\r' before it
// dropped) into `line`. A longer line is read on to its end but not kept
// (TooLong, `line` empty), so memory stays bounded whatever comes in. End:
// no more input.
LineRead readBoundedLine(std::istream& in, std::string& line, std::size_t maxBytes = kMaxInputLineBytes);

// "line N: longer than 1 MiB" for a line readBoundedLine refused.
std::string lineTooLong(std::size_t lineNo, std::size_t maxBytes = kMaxInputLineBytes);

// A JSON library exception's message without its "[json.exception...]" tag
// and "parse error at line..., column ...:" prefix.
std::string jsonReason(const std::exception& e);

}  // namespace fizz
