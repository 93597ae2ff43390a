// Taps on the drawn structures of the diagram learning screens, through the real binary on the
// content the build made: each tap lands on a pixel of a structure as the screen lights it up
// (the word's mask), and goes to that word, with its label, its name said and the counter.

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "headless_process.h"
#include "shipped_content.h"
#include "state/catalogue.h"

namespace bw::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path content_root = BODYWORDS_BUILT_CONTENT;

json read_json(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str());
}

// A word's structure as the learning screen lights it up: its mask picture, drawn pixel for
// pixel at the rectangle of its "lit" object.
// The place of pixel (px, py) in a row-major image `w` pixels wide.
std::size_t pixel_index(int px, int py, int w) {
  return static_cast<std::size_t>(py) * static_cast<std::size_t>(w) + static_cast<std::size_t>(px);
}

struct Mask {
  int word = 0;
  int x = 0, y = 0, w = 0, h = 0;  // scene pixels
  std::vector<bool> on;
  long count = 0;

  bool at(int sx, int sy) const {
    const int px = sx - x, py = sy - y;
    return px >= 0 && py >= 0 && px < w && py < h && on[pixel_index(px, py, w)];
  }
};

Mask read_mask(const json& dump, int word) {
  const json lit = object_named(dump, "lit" + std::to_string(word));
  Mask mask;
  mask.word = word;
  mask.x = lit["rect"][0];
  mask.y = lit["rect"][1];
  mask.w = lit["rect"][2];
  mask.h = lit["rect"][3];
  const std::string file = (content_root / (lit["picture"].get<std::string>() + ".png")).string();
  int w = 0, h = 0, channels = 0;
  const std::unique_ptr<unsigned char, void (*)(void*)> pixels(
      stbi_load(file.c_str(), &w, &h, &channels, 4), stbi_image_free);
  EXPECT_TRUE(pixels) << file;
  EXPECT_TRUE(w == mask.w && h == mask.h)
      << file << " is " << w << " x " << h << ", not the size of its rectangle " << lit["rect"];
  if (!pixels || w != mask.w || h != mask.h) return mask;
  mask.on.resize(pixel_index(0, h, w));
  for (std::size_t i = 0; i < mask.on.size(); ++i) {
    mask.on[i] = pixels.get()[i * 4 + 3] > 0;
    mask.count += mask.on[i] ? 1 : 0;
  }
  return mask;
}

// The pixels of a mask that a tap should give to its word: those of no smaller structure of
// the view (the smaller takes the tap), with their depth, the steps to the nearest pixel
// outside them.
std::vector<int> tap_depth(const Mask& mask, const std::vector<Mask>& view) {
  std::vector<int> depth(mask.on.size(), 0);
  const int big = std::numeric_limits<int>::max() / 2;
  for (int py = 0; py < mask.h; ++py) {
    for (int px = 0; px < mask.w; ++px) {
      bool mine = mask.on[pixel_index(px, py, mask.w)];
      for (const Mask& other : view) {
        if (mine && other.count < mask.count && other.at(mask.x + px, mask.y + py)) mine = false;
      }
      depth[pixel_index(px, py, mask.w)] = mine ? big : 0;
    }
  }
  const auto cell = [&](int px, int py) -> int& { return depth[pixel_index(px, py, mask.w)]; };
  const auto get = [&](int px, int py) {
    return px < 0 || py < 0 || px >= mask.w || py >= mask.h ? 0 : cell(px, py);
  };
  for (int py = 0; py < mask.h; ++py)
    for (int px = 0; px < mask.w; ++px)
      if (cell(px, py))
        cell(px, py) = std::min({cell(px, py), get(px - 1, py) + 1, get(px, py - 1) + 1});
  for (int py = mask.h - 1; py >= 0; --py)
    for (int px = mask.w - 1; px >= 0; --px)
      if (cell(px, py))
        cell(px, py) = std::min({cell(px, py), get(px + 1, py) + 1, get(px, py + 1) + 1});
  return depth;
}

struct Point {
  double x = 0, y = 0;
};

std::string tap_at(Point p) {
  std::ostringstream line;
  line << "tapat " << p.x << " " << p.y;
  return line.str();
}

// The middle of the word's deepest pixel.
Point deepest(const Mask& mask, const std::vector<Mask>& view) {
  const std::vector<int> depth = tap_depth(mask, view);
  const auto best = std::max_element(depth.begin(), depth.end()) - depth.begin();
  const auto column = best % mask.w, row = best / mask.w;
  return {mask.x + static_cast<double>(column) + 0.5, mask.y + static_cast<double>(row) + 0.5};
}

// Of the pixels at least half as deep as the deepest, the one farthest from the point: on a
// group word, a member far from the one its label points to.
Point farthest_from(const Mask& mask, const std::vector<Mask>& view, Point from) {
  const std::vector<int> depth = tap_depth(mask, view);
  const int deep = std::max(1, *std::max_element(depth.begin(), depth.end()) / 2);
  Point best;
  double best_distance = -1;
  for (std::size_t i = 0; i < depth.size(); ++i) {
    if (depth[i] < deep) continue;
    const std::size_t column = i % static_cast<std::size_t>(mask.w);
    const std::size_t row = i / static_cast<std::size_t>(mask.w);
    const Point p{mask.x + static_cast<double>(column) + 0.5,
                  mask.y + static_cast<double>(row) + 0.5};
    const double distance = std::hypot(p.x - from.x, p.y - from.y);
    if (distance > best_distance) best = p, best_distance = distance;
  }
  return best;
}

// A point of the picture with no structure of the view within `room` pixels.
Point nowhere(const json& picture, const std::vector<Mask>& view, int room) {
  const int x0 = picture["rect"][0], y0 = picture["rect"][1];
  const int w = picture["rect"][2], h = picture["rect"][3];
  for (int y = y0 + room; y < y0 + h - room; y += room) {
    for (int x = x0 + room; x < x0 + w - room; x += room) {
      bool clear = true;
      for (const Mask& mask : view) {
        for (int dy = -room; clear && dy <= room; ++dy)
          for (int dx = -room; clear && dx <= room; ++dx) clear = !mask.at(x + dx, y + dy);
      }
      if (clear) return {x + 0.5, y + 0.5};
    }
  }
  ADD_FAILURE() << "the picture has no empty place";
  return {};
}

// A diagram set's learning screen opened in the app, with its words' masks by view.
class DiagramLearning {
 public:
  DiagramLearning(const std::vector<std::string>& args, const std::string& set)
      : app(args), set_(set) {
    app.send("tap btn_learn");
    app.send("call load_learn_advanced " + set);
    const json dump = app.dump();
    EXPECT_EQ(dump["scene"], "learn_" + set) << app.errors();
    const json table = read_json(content_root / "words" / (set + ".json"));
    count = static_cast<int>(table["words"].size());
    for (int n = 1; n <= count; ++n) {
      const json& entry = table["words"][static_cast<std::size_t>(n - 1)];
      const int view = entry.value("view", 1);
      views.resize(std::max<std::size_t>(views.size(), static_cast<std::size_t>(view)));
      views[static_cast<std::size_t>(view - 1)].push_back(read_mask(dump, n));
    }
    picture = object_named(dump, set_has_two_views() ? "img_word" : "diagram");
    const json quiz = read_json(content_root / "scenes" / ("test_" + set + ".json"));
    for (const json& object : quiz["objects"]) {
      const std::string name = object["name"];
      if (name.size() < 2 || name[0] != 't' || name.find_first_not_of("0123456789", 1) != name.npos)
        continue;
      const json& r = object["rect"];
      spots[std::stoi(name.substr(1))] = {r[0].get<double>() + r[2].get<double>() / 2,
                                          r[1].get<double>() + r[3].get<double>() / 2};
    }
  }

  bool set_has_two_views() const { return views.size() > 1; }

  // Pages on with Next to the first word of the view (1-based).
  void page_to_view(int view) {
    const int first = views[static_cast<std::size_t>(view - 1)].front().word;
    int at = app.dump()["globals"]["current_word_no"];
    for (; at < first; ++at) app.send("tap btn_next");
  }

  const Mask& mask_of(int word) const {
    for (const auto& view : views)
      for (const Mask& mask : view)
        if (mask.word == word) return mask;
    throw std::out_of_range("no word " + std::to_string(word));
  }
  const std::vector<Mask>& view_of(int word) const {
    for (const auto& view : views)
      for (const Mask& mask : view)
        if (mask.word == word) return view;
    throw std::out_of_range("no word " + std::to_string(word));
  }

  // Taps at the point and checks that the screen went to the word: its label shown, the
  // previous one hidden, the counter following, and its name said.
  void expect_tap_goes_to(Point p, int word, const std::string& what) {
    const int before = app.dump()["globals"]["current_word_no"];
    app.send(tap_at(p));
    const json dump = app.dump();
    const std::string where =
        set_ + ": " + what + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
    ASSERT_EQ(dump["globals"]["current_word_no"], word) << where;
    EXPECT_EQ(object_named(dump, std::to_string(word))["opacity"], 1) << where;
    if (before != word) {
      EXPECT_EQ(object_named(dump, std::to_string(before))["opacity"], 0) << where;
    }
    EXPECT_EQ(object_named(dump, "txt_current_word_no")["text"],
              std::to_string(word) + " / " + std::to_string(count))
        << where;
    EXPECT_TRUE(has_event(
        dump, {{"kind", "play"}, {"path", "sounds/" + set_ + "/" + std::to_string(word)}}))
        << where << ": " << dump["events"];
  }

  HeadlessProcess app;
  int count = 0;
  std::vector<std::vector<Mask>> views;
  json picture;
  std::map<int, Point> spots;  // each word's answer spot, where its label's leader ends

 private:
  std::string set_;
};

TEST_F(ShippedContent, EveryDiagramWordIsReachedByATapOnItsStructure) {
  // Every word of every diagram set, in the view it is drawn on, tapped at the pixel deepest
  // inside its own structure: away from its edges and from any smaller structure on it.
  for (const auto& set : catalogue_sets) {
    if (set.kind == SetKind::picture) continue;
    DiagramLearning screen(headless(), std::string(set.name));
    for (std::size_t v = 0; v < screen.views.size(); ++v) {
      screen.page_to_view(static_cast<int>(v + 1));
      for (const Mask& mask : screen.views[v]) {
        screen.expect_tap_goes_to(deepest(mask, screen.views[v]), mask.word,
                                  "word " + std::to_string(mask.word));
      }
    }
    EXPECT_EQ(screen.app.finish(), 0) << screen.app.errors();
  }
}

TEST_F(ShippedContent, ATapOnADiagramGoesToTheStructureUnderIt) {
  enum class Where { deepest, far_from_its_label, on_no_structure };
  struct Case {
    const char* set;
    int word;  // the word whose structure is tapped; with on_no_structure, the one of the view
    Where where;
    const char* what;
  };
  const Case cases[] = {
      {"handfoot", 6, Where::deepest, "the fingernail, drawn on the thumb"},
      {"handfoot", 1, Where::deepest, "the thumb, around its nail"},
      {"nervous", 3, Where::deepest, "the cerebellum, under the cerebrum"},
      {"bones", 6, Where::far_from_its_label, "a rib far from the one labelled"},
      {"bones", 12, Where::far_from_its_label, "the phalanges of the other hand or foot"},
      {"endocrine", 5, Where::far_from_its_label, "the other adrenal gland"},
      {"lymphatic", 11, Where::far_from_its_label, "a lymphatic vessel far from the label"},
      {"circulatory", 19, Where::deepest, "the left ventricle, on the heart's view"},
      {"muscles", 10, Where::far_from_its_label,
       "the latissimus dorsi of the other side, on the back"},
      {"urinary", 1, Where::on_no_structure, "the paper beside the body"},
      {"circulatory", 16, Where::on_no_structure, "the paper beside the heart"},
  };
  for (const Case& c : cases) {
    DiagramLearning screen(headless(), c.set);
    const std::vector<Mask>& view = screen.view_of(c.word);
    const Mask& mask = screen.mask_of(c.word);
    // The view is the one of the first word of its view, reached by Next.
    int view_number = 1;
    while (&screen.views[static_cast<std::size_t>(view_number - 1)] != &view) ++view_number;
    screen.page_to_view(view_number);
    switch (c.where) {
      case Where::deepest:
        screen.expect_tap_goes_to(deepest(mask, view), c.word, c.what);
        break;
      case Where::far_from_its_label: {
        const Point spot = screen.spots.at(c.word);
        const Point far = farthest_from(mask, view, spot);
        // The members of a group lie apart: the tap is well away from the labelled one.
        EXPECT_GT(std::hypot(far.x - spot.x, far.y - spot.y), 100) << c.set << ": " << c.what;
        screen.expect_tap_goes_to(far, c.word, c.what);
        break;
      }
      case Where::on_no_structure: {
        const json before = screen.app.dump();
        screen.app.send(tap_at(nowhere(screen.picture, view, 24)));
        const json after = screen.app.dump();
        EXPECT_EQ(after["globals"]["current_word_no"], before["globals"]["current_word_no"])
            << c.set << ": " << c.what;
        for (const auto& e : after["events"]) {
          EXPECT_NE(e["kind"], "play") << c.set << ": " << c.what;
        }
        EXPECT_EQ(after["announcements"], json::array()) << c.set << ": " << c.what;
        break;
      }
    }
    EXPECT_EQ(screen.app.finish(), 0) << screen.app.errors();
  }
}

}  // namespace
}  // namespace bw::testing
