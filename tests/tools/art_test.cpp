// The SVG art under assets/art: every picture stays within what the engine's
// SVG loader draws faithfully (explicit pixel size matching its viewBox, basic
// shapes and solid or gradient paint only, gradient coordinates it reads
// correctly), and the art guide's table lists each picture at its real size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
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

// Size of the root element, or {-1, -1} with a reason when it is not plain.
Size rootSize(const std::string& svg, std::string& why) {
  std::smatch root;
  if (!std::regex_search(svg, root, std::regex("<svg\\b[^>]*>"))) {
    why = "no <svg> root";
    return {};
  }
  const std::string tag = root.str();
  auto attr = [&](const char* name) {
    std::smatch m;
    return std::regex_search(tag, m, std::regex(std::string("\\s") + name + "=\"([^\"]*)\"")) ? m[1].str()
                                                                                              : std::string();
  };
  const std::regex number("^([0-9]+(\\.[0-9]+)?)(px)?$");
  std::smatch mw, mh, mv;
  const std::string w = attr("width"), h = attr("height"), vb = attr("viewBox");
  if (!std::regex_match(w, mw, number) || !std::regex_match(h, mh, number)) {
    why = "width and height must be plain pixel numbers, got \"" + w + "\" x \"" + h + "\"";
    return {};
  }
  Size s{std::stod(mw[1].str()), std::stod(mh[1].str())};
  if (!std::regex_match(vb, mv, std::regex("^0 0 ([0-9.]+) ([0-9.]+)$")) || std::stod(mv[1].str()) != s.w ||
      std::stod(mv[2].str()) != s.h) {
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
  const std::regex gradient("<(linear|radial)Gradient\\b[^>]*>");
  const std::regex coord("\\s(x1|y1|x2|y2|cx|cy|r|fx|fy)=\"([^\"]*)\"");
  for (const auto& f : svgFiles()) {
    const std::string svg = readText(f);
    for (std::sregex_iterator g(svg.begin(), svg.end(), gradient), end; g != end; ++g) {
      const std::string tag = g->str();
      if (tag.find("userSpaceOnUse") != std::string::npos) continue;
      for (std::sregex_iterator c(tag.begin(), tag.end(), coord); c != end; ++c)
        EXPECT_EQ((*c)[2].str().back(), '%') << artName(f) << ": " << c->str();
    }
  }
}

TEST(Art, GuideListsEveryPictureAtItsRealSize) {
  const std::string guide = readText(kGuide);
  ASSERT_FALSE(guide.empty()) << kGuide;
  std::map<std::string, Size> listed;
  const std::regex row("\\| `(art/[^`]+\\.svg)` \\| ([0-9.]+) x ([0-9.]+) \\|");
  for (std::sregex_iterator m(guide.begin(), guide.end(), row), end; m != end; ++m)
    listed[(*m)[1].str()] = {std::stod((*m)[2].str()), std::stod((*m)[3].str())};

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
