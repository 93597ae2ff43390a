#include "engine/content_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "engine/content_fixture.h"

namespace bw::engine {
namespace {

namespace fs = std::filesystem;
using bw::testing::ContentFixture;

fs::path fixture_root() {
  return bw::testing::scratch_folder(
      "check_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
}

std::string all(const ContentReport& report) {
  std::string text;
  for (const auto& fault : report.faults) text += fault + "\n";
  return text;
}

TEST(ContentCheck, ACompleteContentRootHasNoFault) {
  ContentFixture content(fixture_root());
  const ContentReport report = check_content(content.root().string(), "learning");
  EXPECT_TRUE(report.faults.empty()) << all(report);
  EXPECT_EQ(report.scenes, 30);
  // Every word's assets by its set's kind, the six diagram views and the banner.
  EXPECT_EQ(report.assets, 3 * 64 + 2 * 179 + 6 + 1);
  std::ostringstream out, err;
  EXPECT_EQ(run_content_check(content.root().string(), "learning", out, err), 0);
  EXPECT_NE(out.str().find("no fault"), std::string::npos);
  fs::remove_all(content.root());
}

struct Breakage {
  const char* what;
  std::function<void(ContentFixture&)> damage;
  std::vector<std::string> expected;  // parts of one fault line
};

class BrokenContent : public ::testing::TestWithParam<Breakage> {};

TEST_P(BrokenContent, IsReportedByNameAndFailsTheCheck) {
  ContentFixture content(fixture_root());
  GetParam().damage(content);
  const ContentReport report = check_content(content.root().string(), "learning");
  bool found = false;
  for (const auto& fault : report.faults) {
    bool all_parts = true;
    for (const auto& part : GetParam().expected)
      all_parts = all_parts && fault.find(part) != std::string::npos;
    found = found || all_parts;
  }
  EXPECT_TRUE(found) << GetParam().what << "; faults:\n" << all(report);
  std::ostringstream out, err;
  EXPECT_NE(run_content_check(content.root().string(), "learning", out, err), 0);
  fs::remove_all(content.root());
}

const std::string base = "images/words/english/bodyparts/";

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenContent,
    ::testing::Values(
        Breakage{"picture of a word",
                 [](ContentFixture& c) { c.remove(base + "hard/images/16.png"); },
                 {"set \"hard\"", "hard/images/16", "picture"}},
        Breakage{"text image",
                 [](ContentFixture& c) { c.remove(base + "easy/text/1.png"); },
                 {"easy/text/1"}},
        Breakage{"reading prompt",
                 [](ContentFixture& c) { c.remove(base + "bones/read_text/12.png"); },
                 {"bones/read_text/12"}},
        Breakage{"word sound",
                 [](ContentFixture& c) { c.remove("sounds/urinary/5.wav"); },
                 {"sounds/urinary/5", "sound"}},
        Breakage{"second diagram view",
                 [](ContentFixture& c) { c.remove(base + "circulatory/images/circulatory2.svg"); },
                 {"view 2", "circulatory/images/circulatory2"}},
        Breakage{"house banner",
                 [](ContentFixture& c) { c.remove("ads/learning.png"); },
                 {"banner", "ads/learning"}},
        Breakage{"word table count",
                 [](ContentFixture& c) {
                   c.write("words/urinary.json",
                           R"({"set": "urinary", "words": [{"word": "kidney"}]})");
                 },
                 {"words/urinary.json", "1 words", "says 5"}},
        Breakage{"word table of another set",
                 [](ContentFixture& c) {
                   c.write("words/urinary.json",
                           R"({"set": "bones", "words": [{"word": "a"}, {"word": "b"},
                               {"word": "c"}, {"word": "d"}, {"word": "e"}]})");
                 },
                 {"words/urinary.json", "field \"set\""}},
        Breakage{"word without its text",
                 [](ContentFixture& c) {
                   c.write("words/urinary.json",
                           R"({"set": "urinary", "words": [{"word": "a"}, {"say": "b"},
                               {"word": "c"}, {"word": "d"}, {"word": "e"}]})");
                 },
                 {"words/urinary.json: word 2", "field \"word\""}},
        Breakage{"word in the wrong view",
                 [](ContentFixture& c) {
                   nlohmann::json words = nlohmann::json::array();
                   for (int n = 1; n <= 14; ++n)
                     words.push_back({{"word", "w"}, {"view", n == 6 ? 2 : (n <= 6 ? 1 : 2)}});
                   c.write("words/muscles.json",
                           nlohmann::json{{"set", "muscles"}, {"words", words}}.dump());
                 },
                 {"words/muscles.json: word 6", "field \"view\"", "expected 1"}},
        Breakage{"missing word table",
                 [](ContentFixture& c) { c.remove("words/hard.json"); },
                 {"words/hard.json", "missing"}},
        Breakage{"missing scene",
                 [](ContentFixture& c) { c.remove("scenes/test_type.json"); },
                 {"scenes/test_type.json", "missing"}},
        Breakage{"broken scene",
                 [](ContentFixture& c) { c.write("scenes/rate.json", "{\"scene\": \"rate\""); },
                 {"scenes/rate.json", "not valid JSON"}},
        Breakage{"scene asset",
                 [](ContentFixture& c) { c.remove("sounds/ui/click.wav"); },
                 {"scenes/", "object \"controller\"", "sounds/ui/click"}},
        Breakage{"target marker bound to the wrong word",
                 [](ContentFixture& c) {
                   auto scene = c.scene("test_bones", nlohmann::json::array());
                   for (int n = 1; n <= 22; ++n) {
                     const std::string s = std::to_string(n);
                     scene["objects"].push_back(ContentFixture::object(s));
                     scene["objects"].push_back(ContentFixture::object("check" + s));
                     scene["objects"].push_back(ContentFixture::object("cross" + s));
                     scene["objects"].push_back(c.button(
                         "t" + s, ContentFixture::calls("advanced_test_result", n == 10 ? 11 : n)));
                   }
                   c.write_scene(scene);
                 },
                 {"scenes/test_bones.json", "object \"t10\"", "advanced_test_result(10)"}},
        Breakage{"no reading prompt",
                 [](ContentFixture& c) {
                   auto scene = c.scene("test_urinary", nlohmann::json::array());
                   for (int n = 1; n <= 5; ++n) {
                     const std::string s = std::to_string(n);
                     for (const std::string& name : {s, "check" + s, "cross" + s}) {
                       scene["objects"].push_back(ContentFixture::object(name));
                     }
                     scene["objects"].push_back(
                         c.button("t" + s, ContentFixture::calls("advanced_test_result", n)));
                   }
                   c.write_scene(scene);
                 },
                 {"scenes/test_urinary.json", "missing object \"img_read\""}},
        Breakage{"marker covered by another",
                 [](ContentFixture& c) {
                   // One element in braces would be the element itself to some compilers.
                   auto scene = c.scene(
                       "test_urinary", nlohmann::json::array({ContentFixture::object("img_read")}));
                   for (int n = 1; n <= 5; ++n) {
                     const std::string s = std::to_string(n);
                     for (const std::string& name : {s, "check" + s, "cross" + s}) {
                       scene["objects"].push_back(ContentFixture::object(name));
                     }
                     auto marker =
                         c.button("t" + s, ContentFixture::calls("advanced_test_result", n));
                     marker["opacity"] = 0;
                     // Marker 4 lies over the middle of marker 2.
                     if (n == 2) marker["rect"] = {100, 100, 90, 90};
                     if (n == 4) marker["rect"] = {120, 120, 90, 90};
                     scene["objects"].push_back(marker);
                   }
                   c.write_scene(scene);
                 },
                 {"scenes/test_urinary.json", "centre of \"t2\" goes to \"t4\""}},
        Breakage{"missing word label",
                 [](ContentFixture& c) {
                   c.write_scene(
                       c.scene("learn_urinary",
                               {ContentFixture::object("1"), ContentFixture::object("2"),
                                ContentFixture::object("3"), ContentFixture::object("5")}));
                 },
                 {"scenes/learn_urinary.json", "missing object \"4\"", "label of word 4"}},
        Breakage{"word button inactive",
                 [](ContentFixture& c) {
                   auto scene = c.scene("test_read", nlohmann::json::array());
                   for (int i = 1; i <= 4; ++i) {
                     const std::string n = std::to_string(i);
                     auto word = c.button("btn_word" + n);
                     if (i == 3) word["active"] = false;
                     scene["objects"].push_back(word);
                     scene["objects"].push_back(ContentFixture::object("check" + n));
                     scene["objects"].push_back(ContentFixture::object("cross" + n));
                   }
                   scene["objects"].push_back(ContentFixture::object("img_english"));
                   c.write_scene(scene);
                 },
                 {"scenes/test_read.json", "\"btn_word3\"", "inactive"}},
        // The close button lies in a panel that opens later: it needs its name
        // all the same.
        Breakage{
            "control without a name",
            [](ContentFixture& c) {
              auto close = c.button("btn_close", nlohmann::json::array({{{"hide", "panel"}}}));
              close["button"].erase("label");
              c.write_scene(
                  c.scene("rate", {{{"name", "panel"}, {"active", false}, {"children", {close}}}}));
            },
            {"scenes/rate.json", "object \"btn_close\"", "field \"button.label\"", "needs a name"}},
        Breakage{"control named with an unknown placeholder",
                 [](ContentFixture& c) {
                   auto word = c.button("btn_word1");
                   word["button"]["label"] = "Picture {place} of {count}";
                   c.write_scene(c.scene("test_read", {word}));
                 },
                 {"scenes/test_read.json", "object \"btn_word1\"", "\"button.label\"", "{place}"}},
        Breakage{
            "announcement with an unknown placeholder",
            [](ContentFixture& c) {
              c.write_scene(
                  c.scene("rate", {{{"name", "rate_question"}, {"announce", "{question"}}}));
            },
            {"scenes/rate.json", "object \"rate_question\"", "field \"announce\"", "{question"}}),
    [](const ::testing::TestParamInfo<Breakage>& param) {
      std::string name;
      for (const char* c = param.param.what; *c != 0; ++c) name += *c == ' ' ? '_' : *c;
      return name;
    });

// The markers of one view are shown together, the other view's hidden; so markers may lie
// over those of the other view, and only a marker covering one of its own view is a fault.
TEST(ContentCheck, MarkersMayCoverOnlyThoseOfTheOtherView) {
  ContentFixture content(fixture_root());
  nlohmann::json objects = {ContentFixture::image("img_read"),
                            ContentFixture::object("sound_group"),
                            ContentFixture::image("img_word")};
  for (int n = 1; n <= 14; ++n) {
    const std::string s = std::to_string(n);
    for (const std::string& name : {s, "check" + s, "cross" + s}) {
      objects.push_back(ContentFixture::object(name));
    }
    auto marker = content.button("t" + s, ContentFixture::calls("advanced_muscles_test_result", n));
    marker["opacity"] = 0;
    // The back view's markers 7 ... 12 each over a front one, 1 ... 6; 14 over 13.
    marker["rect"] = {100 * (n <= 12 ? (n - 1) % 6 : 6) + (n == 14 ? 20 : 0), 100, 90, 90};
    objects.push_back(marker);
  }
  content.write_scene(content.scene("test_muscles", objects));
  const ContentReport report = check_content(content.root().string(), "learning");
  std::vector<std::string> marker_faults;
  for (const auto& fault : report.faults) {
    if (fault.find("a tap on the centre") != std::string::npos) marker_faults.push_back(fault);
  }
  ASSERT_EQ(marker_faults.size(), 1u) << all(report);
  EXPECT_NE(marker_faults[0].find("centre of \"t13\" goes to \"t14\""), std::string::npos)
      << marker_faults[0];
  fs::remove_all(content.root());
}

TEST(ContentCheck, AMissingRootIsOneFault) {
  const ContentReport report = check_content("/nonexistent/content", "learning");
  ASSERT_EQ(report.faults.size(), 1u);
  EXPECT_NE(report.faults[0].find("/nonexistent/content"), std::string::npos);
}

}  // namespace
}  // namespace bw::engine
