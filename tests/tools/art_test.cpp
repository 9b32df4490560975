// The SVG art under assets/art: every picture stays within what the engine's
// SVG loader draws faithfully (explicit pixel size matching its viewBox, basic
// shapes and solid or gradient paint only, gradient coordinates it reads
// correctly), and the art guide's table lists each picture at its real size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kArt = fs::path(FIZZ_SOURCE_DIR) / "assets" / "art";
const fs::path kGuide = fs::path(FIZZ_SOURCE_DIR) / "docs" / "art-and-sound.md";

std::string readText(const fs::path& p) {
  std::ifstream f(p);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> svgFiles() {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(kArt))
    if (e.is_regular_file() && e.path().extension() == ".svg") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string artName(const fs::path& p) { return fs::relative(p, kArt.parent_path()).generic_string(); }

struct Size {
  double w = -1, h = -1;
};

// The opening tag that starts at `at` (up to its '>').
std::string tagAt(const std::string& text, std::size_t at) {
  const std::size_t end = text.find('>', at);
  return text.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
}

// Value of attribute `name` in an opening tag, or "" when absent.
std::string attr(const std::string& tag, const std::string& name) {
  const std::string key = " " + name + "=\"";
  const std::size_t at = tag.find(key);
  if (at == std::string::npos) return "";
  const std::size_t from = at + key.size(), to = tag.find('"', from);
  return to == std::string::npos ? "" : tag.substr(from, to - from);
}

// A plain non-negative number with an optional unit suffix; -1 otherwise.
double number(const std::string& text, const std::string& unit = "") {
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return -1;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  const std::string rest(end);
  return rest.empty() || rest == unit ? v : -1;
}

// Size of the root element, or {-1, -1} with a reason when it is not plain.
Size rootSize(const std::string& svg, std::string& why) {
  const std::size_t at = svg.find("<svg");
  if (at == std::string::npos) {
    why = "no <svg> root";
    return {};
  }
  const std::string tag = tagAt(svg, at);
  const std::string w = attr(tag, "width"), h = attr(tag, "height"), vb = attr(tag, "viewBox");
  const Size s{number(w, "px"), number(h, "px")};
  if (s.w <= 0 || s.h <= 0) {
    why = "width and height must be plain pixel numbers, got \"" + w + "\" x \"" + h + "\"";
    return {};
  }
  std::istringstream box(vb);
  double x = -1, y = -1, bw = -1, bh = -1;
  box >> x >> y >> bw >> bh;
  if (!box || !box.eof() || x != 0 || y != 0 || bw != s.w || bh != s.h) {
    why = "viewBox must be \"0 0 " + w + " " + h + "\", got \"" + vb + "\"";
    return {};
  }
  return s;
}

TEST(Art, EveryPictureHasAPixelSizeMatchingItsViewBox) {
  const auto files = svgFiles();
  ASSERT_FALSE(files.empty()) << kArt;
  for (const auto& f : files) {
    std::string why;
    const Size s = rootSize(readText(f), why);
    EXPECT_GT(s.w, 0) << artName(f) << ": " << why;
  }
}

TEST(Art, PicturesUseOnlyWhatTheLoaderDraws) {
  // What the SVG loader ignores or draws differently from a browser, and why.
  const std::pair<const char*, const char*> banned[] = {
      {"<text", "text is drawn by the engine's font"},
      {"<filter", "filters are not drawn"},
      {"<mask", "masks are not drawn"},
      {"<clipPath", "clip paths are not drawn"},
      {"<pattern", "patterns are not drawn"},
      {"<use", "references are not followed"},
      {"<image", "embedded or linked images are not drawn"},
      {"<style", "style sheets are not read"},
      {"class=", "CSS classes are not read"},
      {"href=", "references are not followed"},
      {"style=", "write paint as attributes"},
      {"url(http", "no external references"},
  };
  for (const auto& f : svgFiles()) {
    const std::string svg = readText(f);
    for (const auto& [needle, why] : banned)
      EXPECT_EQ(svg.find(needle), std::string::npos) << artName(f) << " uses " << needle << ": " << why;
  }
}

TEST(Art, GradientCoordinatesArePercentagesOrUserSpace) {
  // The loader reads a bare x2="1" as one pixel, collapsing the gradient.
  for (const auto& f : svgFiles()) {
    const std::string svg = readText(f);
    for (const char* kind : {"<linearGradient", "<radialGradient"})
      for (std::size_t at = svg.find(kind); at != std::string::npos; at = svg.find(kind, at + 1)) {
        const std::string tag = tagAt(svg, at);
        if (attr(tag, "gradientUnits") == "userSpaceOnUse") continue;
        for (const char* c : {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"}) {
          const std::string v = attr(tag, c);
          EXPECT_TRUE(v.empty() || v.back() == '%') << artName(f) << ": " << c << "=\"" << v << "\"";
        }
      }
  }
}

TEST(Art, GuideListsEveryPictureAtItsRealSize) {
  // Table rows read: | `art/folder/name.svg` | W x H | use |
  std::ifstream guide(kGuide);
  ASSERT_TRUE(guide) << kGuide;
  std::map<std::string, Size> listed;
  for (std::string line; std::getline(guide, line);) {
    if (line.rfind("| `art/", 0) != 0) continue;
    const std::size_t nameEnd = line.find('`', 3);
    const std::size_t sizeEnd = line.find('|', nameEnd);
    if (nameEnd == std::string::npos || sizeEnd == std::string::npos) continue;
    std::istringstream size(line.substr(nameEnd + 3, sizeEnd - nameEnd - 3));
    Size s;
    std::string x;
    size >> s.w >> x >> s.h;
    listed[line.substr(3, nameEnd - 3)] = size && x == "x" ? s : Size{};
  }

  std::set<std::string> present;
  for (const auto& f : svgFiles()) {
    const std::string name = artName(f);
    present.insert(name);
    auto it = listed.find(name);
    if (it == listed.end()) {
      ADD_FAILURE() << name << " is missing from the table in " << kGuide.filename();
      continue;
    }
    std::string why;
    const Size s = rootSize(readText(f), why);
    EXPECT_NEAR(it->second.w, s.w / 100, 0.005) << name << " width in the guide";
    EXPECT_NEAR(it->second.h, s.h / 100, 0.005) << name << " height in the guide";
  }
  for (const auto& [name, size] : listed)
    EXPECT_TRUE(present.count(name)) << kGuide.filename() << " lists " << name << ", which does not exist";
}

}  // namespace
