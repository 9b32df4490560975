/*
 * Finds the natural pixel size of an SVG picture and checks art files against size limits. The
 * size comes from a plain text search of the opening svg tag, not from an XML parse: width and
 * height are tried first, and the viewBox fills in a side they don't give. The search on text is
 * shared, so the size lookup and the check read a picture's head by the same rules. The check
 * returns its complaint as text, and an empty string means it found nothing to report.
 */
#include "engine/art_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fizz {
namespace {

constexpr float kDpi = 96;  // the rasteriser's pixels per inch

// Only s is lowered before comparing, so the suffix must be given in lower case: "A.SVG" matches
// ".svg".
bool endsWith(const std::string& s, const char* suffix) {
  const std::size_t n = std::strlen(suffix);
  if (s.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
  return true;
}

// One length attribute of the <svg ...> head in pixels; 0 when absent or in
// a unit that depends on something else (em and ex of no font, %).
float length(const std::string& head, const char* name) {
  for (const char quote : {'"', '\''}) {
    const std::string key = std::string(name) + "=" + quote;
    std::size_t at = 0;
    while ((at = head.find(key, at)) != std::string::npos) {
      // A whole attribute name, not the tail of another ("stroke-width").
      if (at == 0 || std::isspace(static_cast<unsigned char>(head[at - 1]))) {
        const char* start = head.c_str() + at + key.size();
        while (*start == ' ') ++start;
        char* end = nullptr;
        const float v = std::strtof(start, &end);
        // strtof leaves end at start when there is no number. Zero, negative and infinite values
        // also count as absent, so the caller can test for > 0 alone.
        if (end == start || !std::isfinite(v) || v <= 0) return 0;
        std::string unit;
        while (std::isalpha(static_cast<unsigned char>(*end)) || *end == '%') unit += *end++;
        if (unit.empty() || unit == "px") return v;
        // 72 points make an inch, so 12pt gives 12 / 72 * 96 = 16 pixels.
        if (unit == "pt") return v / 72 * kDpi;
        if (unit == "pc") return v / 6 * kDpi;
        if (unit == "mm") return v / 25.4f * kDpi;
        if (unit == "cm") return v / 2.54f * kDpi;
        if (unit == "in") return v * kDpi;
        return 0;
      }
      // Steps past a rejected match, so a "stroke-width" earlier in the tag doesn't hide the real
      // "width" after it.
      at += key.size();
    }
  }
  return 0;
}

}  // namespace

bool svgNaturalSizeOf(const std::string& text, Vec2& out) {
  const std::size_t svg = text.find("<svg");
  const std::size_t end = svg == std::string::npos ? std::string::npos : text.find('>', svg);
  if (end == std::string::npos) return false;
  const std::string head = " " + text.substr(svg + 4, end - svg - 4);
  float w = length(head, "width"), h = length(head, "height");
  if (!(w > 0 && h > 0)) {
    // A side not given in an absolute unit is the viewBox's.
    for (const char quote : {'"', '\''}) {
      const std::size_t vb = head.find(std::string("viewBox=") + quote);
      if (vb == std::string::npos) continue;
      // The 9 skips viewBox= and its opening quote. Without a closing quote the rest of the head
      // is taken.
      std::string nums = head.substr(vb + 9, head.find(quote, vb + 9) - (vb + 9));
      std::replace(nums.begin(), nums.end(), ',', ' ');
      std::istringstream s(nums);
      float x = 0, y = 0, vw = 0, vh = 0;
      if (s >> x >> y >> vw >> vh) {
        if (!(w > 0)) w = vw;
        if (!(h > 0)) h = vh;
      }
      break;
    }
  }
  // out is written only on success, so a caller's value survives a failure.
  if (!(w > 0 && h > 0) || !std::isfinite(w) || !std::isfinite(h)) return false;
  out = {w, h};
  return true;
}

bool svgNaturalSize(const std::string& file, Vec2& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::string text(4096, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer ends the read early; gcount tells how many bytes are real.
  text.resize(static_cast<std::size_t>(in.gcount()));
  return svgNaturalSizeOf(text, out);
}

std::string checkArtFile(const std::string& file) {
  std::error_code ec;
  const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
  if (ec) return "cannot be read (" + ec.message() + ")";
  auto mib = [](std::uintmax_t n) {
    std::ostringstream s;
    s.precision(1);
    s << std::fixed << static_cast<double>(n) / (1 << 20) << " MiB";
    return s.str();
  };
  if (bytes > kMaxArtFileBytes)
    return "the file is " + mib(bytes) + ", over the " + mib(kMaxArtFileBytes) + " cap for an art file";
  if (!endsWith(file, ".svg")) return {};
  std::ifstream in(file, std::ios::binary);
  if (!in) return "cannot be read";
  std::ostringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  long elements = 0;
  // Counts opening tags only: a closing tag, a comment or a declaration has no letter after its
  // "<", so "<g></g>" counts once.
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '<' && std::isalpha(static_cast<unsigned char>(text[i + 1]))) ++elements;
  if (elements > kMaxArtElements)
    return "the picture has " + std::to_string(elements) + " elements, over the cap of " +
           std::to_string(kMaxArtElements) + " for an art file";
  Vec2 natural;
  // Looks at the same first 4096 bytes as svgNaturalSize, so a tag that ends beyond them is
  // refused here too.
  if (!svgNaturalSizeOf(text.substr(0, 4096), natural))
    return "not an SVG picture with a size (no <svg> element with width and height or a viewBox)";
  return {};
}

}  // namespace fizz
