/*
 * Builds a complete content root on disk, damages it or adds scenes to it, and checks which faults
 * the content check reports. A table of damages runs as a parameterized suite, where each entry
 * must yield a fault line that names what is wrong. The later tests lay out the markers of a
 * two-view quiz, or pass in a probe that records what it is asked to open instead of opening it.
 * ContentFixture writes the files, check_content returns the report, and run_content_check gives
 * the exit code for the same root.
 */
#include "engine/content/content_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "engine/content/asset_probe.h"
#include "engine/content_fixture.h"
#include "state/catalogue.h"

namespace bw::engine {
namespace {

namespace fs = std::filesystem;
using bw::testing::ContentFixture;

// Must be called while a test runs, as there is no current test otherwise. In the table the name
// holds the case too, as in IsReportedByNameAndFailsTheCheck/word_sound, so each case has a folder
// of its own.
fs::path fixture_root() {
  return bw::testing::scratch_folder(
      "check_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
}

// Joins the faults, one a line, to print them when a test fails or to search them all at once.
std::string all(const ContentReport& report) {
  std::string text;
  for (const auto& fault : report.faults) text += fault + "\n";
  return text;
}

TEST(ContentCheck, ACompleteContentRootHasNoFault) {
  ContentFixture content(fixture_root());
  const ContentReport report = check_content(content.root().string(), "learning");
  EXPECT_TRUE(report.faults.empty()) << all(report);
  // Every word's assets by its set's kind, the two views of each two-view set and the banner.
  int picture_words = 0, diagram_words = 0, views = 0;
  for (const auto& set : catalogue_sets) {
    (set.kind == SetKind::picture ? picture_words : diagram_words) += *set.count;
    views += set.kind == SetKind::two_view_diagram ? 2 : 0;
  }
  EXPECT_EQ(report.scenes, static_cast<int>(scene_names().size()));
  // A set of 5 diagram words in two views, for example, adds 2 * 5 + 2 = 12. The last 1 is the
  // banner.
  EXPECT_EQ(report.assets, 3 * picture_words + 2 * diagram_words + views + 1);
  std::ostringstream out, err;
  EXPECT_EQ(run_content_check(content.root().string(), "learning", out, err), 0);
  EXPECT_NE(out.str().find("no fault"), std::string::npos);
  fs::remove_all(content.root());
}

// One way to damage a complete root. The damage runs before the check, and at least one fault must
// then hold all the expected parts.
struct Breakage {
  const char* what;
  std::function<void(ContentFixture&)> damage;
  std::vector<std::string> expected;  // parts of one fault line
};

// Has no state of its own; it only hands the table's entry to the test through GetParam.
class BrokenContent : public ::testing::TestWithParam<Breakage> {};

TEST_P(BrokenContent, IsReportedByNameAndFailsTheCheck) {
  ContentFixture content(fixture_root());
  GetParam().damage(content);
  const ContentReport report = check_content(content.root().string(), "learning");
  bool found = false;
  for (const auto& fault : report.faults) {
    // The parts must meet in one fault: a file name in one line and the reason in another do not
    // count. Further faults are allowed, since one damage can have several effects.
    bool all_parts = true;
    for (const auto& part : GetParam().expected)
      all_parts = all_parts && fault.find(part) != std::string::npos;
    found = found || all_parts;
  }
  EXPECT_TRUE(found) << GetParam().what << "; faults:\n" << all(report);
  std::ostringstream out, err;
  EXPECT_NE(run_content_check(content.root().string(), "learning", out, err), 0);
  fs::remove_all(content.root());
  // The cases with links put their targets beside the root, at its path plus one of these endings,
  // where removing the root does not reach them. For the other cases there is nothing to remove,
  // which is no error.
  for (const char* outside : {"_outside.json", "_start.json"})
    fs::remove(content.root().string() + outside);
}

// Ends in a slash, so that a set's folder can follow at once.
const std::string base = "images/words/english/bodyparts/";

// Each entry starts from a fresh complete root. Its description becomes part of the test's name,
// so descriptions must differ from each other and hold only letters, digits and spaces.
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
        Breakage{"the index of the root",
                 [](ContentFixture& c) { c.remove(ContentIndex::file_name); },
                 {"files.json", "cannot be read"}},
        Breakage{"an index entry out of the root",
                 [](ContentFixture& c) {
                   // Replaces the whole index with a single folder entry that leads to the parent
                   // of the root.
                   std::ofstream(c.root() / ContentIndex::file_name)
                       << R"({"format": 2, "folders": {"..": ["outside.png"]}})";
                 },
                 {"files.json", "\"..\" is not a relative path"}},
        Breakage{"a picture the index leaves out",
                 [](ContentFixture& c) {
                   // The picture stays on disk and only its entry goes, so the fault shows that
                   // the check looks files up in the index and not in the folder.
                   const auto file = c.root() / ContentIndex::file_name;
                   auto index = nlohmann::json::parse(std::ifstream(file));
                   auto& names = index["folders"][base + "medium/images"];
                   // The name must be in the list, because erase needs an iterator to an element
                   // and not the end.
                   names.erase(std::find(names.begin(), names.end(), "3.png"));
                   // The stream that read the index was a temporary and is closed by now, so the
                   // same file can be written anew.
                   std::ofstream(file) << index.dump();
                 },
                 {"set \"medium\"", "medium/images/3", "picture"}},
        Breakage{"house banner",
                 [](ContentFixture& c) { c.remove("ads/learning.png"); },
                 {"banner", "ads/learning"}},
        Breakage{"word table count",
                 [](ContentFixture& c) {
                   // The table itself is well formed; its one word is held against the 5 that the
                   // catalogue gives for this set.
                   c.write("words/urinary.json",
                           R"({"set": "urinary", "words": [{"word": "kidney"}]})");
                 },
                 {"words/urinary.json", "1 words", "says 5"}},
        Breakage{"word table of another set",
                 [](ContentFixture& c) {
                   // Five words, as many as the set needs, so that the name of the set is what
                   // differs.
                   c.write("words/urinary.json",
                           R"({"set": "bones", "words": [{"word": "a"}, {"word": "b"},
                               {"word": "c"}, {"word": "d"}, {"word": "e"}]})");
                 },
                 {"words/urinary.json", "field \"set\""}},
        Breakage{"word without its text",
                 [](ContentFixture& c) {
                   // The second entry has "say" in place of "word". Words are counted from 1 in
                   // the faults, so it is word 2.
                   c.write("words/urinary.json",
                           R"({"set": "urinary", "words": [{"word": "a"}, {"say": "b"},
                               {"word": "c"}, {"word": "d"}, {"word": "e"}]})");
                 },
                 {"words/urinary.json: word 2", "field \"word\""}},
        Breakage{"word in the wrong view",
                 [](ContentFixture& c) {
                   nlohmann::json words = nlohmann::json::array();
                   // Words 1 to 5 get view 1 and words 7 to 14 view 2, as they should; word 6 is
                   // the last of view 1 but gets 2.
                   for (int n = 1; n <= 14; ++n)
                     words.push_back({{"word", "w"}, {"view", n == 6 ? 2 : (n <= 6 ? 1 : 2)}});
                   c.write("words/muscles.json",
                           nlohmann::json{{"set", "muscles"}, {"words", words}}.dump());
                 },
                 {"words/muscles.json: word 6", "field \"view\"", "expected 1"}},
        Breakage{"word that contains itself",
                 [](ContentFixture& c) {
                   // Neither word lists itself: word 1 holds 2 and word 2 holds 1, so the check
                   // has to follow the relation over more than one step to find the circle.
                   c.write("words/urinary.json",
                           R"({"set": "urinary", "words": [{"word": "a", "contains": [2]},
                               {"word": "b", "contains": [1]}, {"word": "c"}, {"word": "d"},
                               {"word": "e"}]})");
                 },
                 {"words/urinary.json: word 1", "field \"contains\"", "within itself"}},
        Breakage{"relations leaving no four words apart",
                 [](ContentFixture& c) {
                   // View 1 of muscles has 6 words: with 1 holding 2 and 3 and 4 holding 5, a
                   // turn that drew 1, 4 and 6 has no fourth word left.
                   nlohmann::json words = nlohmann::json::array();
                   for (int n = 1; n <= 14; ++n)
                     words.push_back({{"word", "w"}, {"view", n <= 6 ? 1 : 2}});
                   // The array counts from 0 and "contains" from 1, so these two lines give
                   // relations to words 1 and 4.
                   words[0]["contains"] = {2, 3};
                   words[3]["contains"] = {5};
                   c.write("words/muscles.json",
                           nlohmann::json{{"set", "muscles"}, {"words", words}}.dump());
                 },
                 {"words/muscles.json", "field \"contains\"", "view 1 relates too many"}},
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
                   // Each marker passes its own number to the call, except t10, which passes 11.
                   // The fault must name the call the marker should have made.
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
                   // Each of the five words has its object, its check, its cross and a rightly
                   // bound marker, so none of these explains the fault about img_read.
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
                     // A marker that cannot be seen takes taps all the same, so opacity 0 does not
                     // keep it out of the check.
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
                   // Labels 1, 2, 3 and 5 are there, so the gap is within the row and a check of
                   // the count or of the last label alone would not name it.
                   c.write_scene(
                       c.scene("learn_urinary",
                               {ContentFixture::object("1"), ContentFixture::object("2"),
                                ContentFixture::object("3"), ContentFixture::object("5")}));
                 },
                 {"scenes/learn_urinary.json", "missing object \"4\"", "label of word 4"}},
        Breakage{"number beyond a double in a scene",
                 [](ContentFixture& c) {
                   auto scene =
                       c.scene("rate", nlohmann::json::array({ContentFixture::object("x")}));
                   // 1e400 does not fit a double, so no json value can hold it. The number is put
                   // into the dumped text instead, right after the object's name.
                   std::string text = scene.dump();
                   text.replace(text.find("\"x\""), 3, "\"x\", \"opacity\": 1e400");
                   c.write("scenes/rate.json", text);
                 },
                 {"scenes/rate.json", "number out of range"}},
        Breakage{"children nested 20000 deep",
                 [](ContentFixture& c) {
                   // Written as text, level by level. Each level opens an object and an array, so
                   // the scene nests 40000 containers, and the check must answer with a fault
                   // instead of running out of stack.
                   std::string deep;
                   for (int i = 0; i < 20000; ++i)
                     deep += R"({"name": "n)" + std::to_string(i) + R"(", "children": [)";
                   for (int i = 0; i < 20000; ++i) deep += "]}";
                   c.write("scenes/rate.json",
                           R"({"scene": "rate", "size": [1080, 1920], "objects": [)" + deep + "]}");
                 },
                 {"scenes/rate.json", "nested more than"}},
        Breakage{"rect beyond an int in pixels",
                 [](ContentFixture& c) {
                   auto box = c.button("wide");
                   // The corner at -2e9 still fits a 32-bit int, whose largest value is
                   // 2147483647, but the width and height of 4e9 do not.
                   box["rect"] = {-2e9, -2e9, 4e9, 4e9};
                   c.write_scene(c.scene("rate", nlohmann::json::array({box})));
                 },
                 {"scenes/rate.json", "object \"wide\"", "field \"rect\""}},
        Breakage{"text of a megabyte",
                 [](ContentFixture& c) {
                   auto label = ContentFixture::object("long");
                   // 1u << 20 is 1048576 characters. The scene is valid JSON, so the fault has to
                   // come from the length of the text.
                   label["text"] = {{"value", std::string(1u << 20, 'a')}};
                   c.write_scene(c.scene("rate", nlohmann::json::array({label})));
                 },
                 {"scenes/rate.json", "object \"long\"", "text.value"}},
        Breakage{"number beyond a double in a word table",
                 [](ContentFixture& c) {
                   // The expected fault is about the number, not about an entry that is no object:
                   // the table already fails as it is parsed.
                   c.write("words/urinary.json", R"({"set": "urinary", "words": [1e400]})");
                 },
                 {"words/urinary.json", "number out of range"}},
        Breakage{
            "word table whose set is a number",
            [](ContentFixture& c) { c.write("words/urinary.json", R"({"set": 5, "words": []})"); },
            {"words/urinary.json", "field \"set\""}},
        Breakage{"scene linked to a file outside the content",
                 [](ContentFixture& c) {
                   // The path is the root's own with an ending added, which makes it a neighbour
                   // of the root and not a file within it.
                   const fs::path outside = c.root().string() + "_outside.json";
                   std::ofstream(outside) << R"({"scene": "evil"})";
                   fs::create_symlink(outside, c.root() / "scenes" / "evil.json");
                 },
                 {"scenes/evil.json", "cannot open it"}},
        Breakage{"start linked to a scene outside the content",
                 [](ContentFixture& c) {
                   const fs::path outside = c.root().string() + "_start.json";
                   // The scene keeps its content and can still be reached by its old name. Only
                   // the way there, through a link out of the root, makes it a fault.
                   fs::rename(c.root() / "scenes" / "start.json", outside);
                   fs::create_symlink(outside, c.root() / "scenes" / "start.json");
                 },
                 {"scenes/start.json", "cannot open it"}},
        Breakage{"scene that is a FIFO",
                 [](ContentFixture& c) {
                   // Opening a FIFO to read normally waits for a writer, and there is none here; a
                   // check that opened it that way would hang instead of reporting.
                   ASSERT_EQ(::mkfifo((c.root() / "scenes" / "pipe.json").c_str(), 0644), 0);
                 },
                 {"scenes/pipe.json", "cannot open it"}},
        Breakage{"word button inactive",
                 [](ContentFixture& c) {
                   auto scene = c.scene("test_read", nlohmann::json::array());
                   for (int i = 1; i <= 4; ++i) {
                     const std::string n = std::to_string(i);
                     auto word = c.button("btn_word" + n);
                     // All four buttons exist, so it is not enough to find each by name: the check
                     // must look at whether it is active too.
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
              // With the label gone the button has nothing to be called by, although its name in
              // the scene is still there.
              close["button"].erase("label");
              c.write_scene(
                  c.scene("rate", {{{"name", "panel"}, {"active", false}, {"children", {close}}}}));
            },
            {"scenes/rate.json", "object \"btn_close\"", "field \"button.label\"", "needs a name"}},
        Breakage{"control named with an unknown placeholder",
                 [](ContentFixture& c) {
                   auto word = c.button("btn_word1");
                   // The fault must quote the placeholder it does not know and name the field that
                   // holds it.
                   word["button"]["label"] = "Picture {place} of {count}";
                   c.write_scene(c.scene("test_read", nlohmann::json::array({word})));
                 },
                 {"scenes/test_read.json", "object \"btn_word1\"", "\"button.label\"", "{place}"}},
        Breakage{
            "announcement with an unknown placeholder",
            [](ContentFixture& c) {
              // The brace is opened and not closed, so the {question} expected in the fault is not
              // simply a copy of this text.
              c.write_scene(
                  c.scene("rate", {{{"name", "rate_question"}, {"announce", "{question"}}}));
            },
            {"scenes/rate.json", "object \"rate_question\"", "field \"announce\"", "{question"}}),
    [](const ::testing::TestParamInfo<Breakage>& param) {
      // Test names may not hold spaces, so "word sound" becomes word_sound, which can then be used
      // in a test filter.
      std::string name;
      for (const char* c = param.param.what; *c != 0; ++c) name += *c == ' ' ? '_' : *c;
      return name;
    });

// The faults that mention `about` of a muscles quiz scene (two views: 1 ... 6 and 7 ... 14)
// whose word objects are all there and whose marker n is laid out by place(n, marker).
std::vector<std::string> muscles_quiz_faults(const std::function<void(int, nlohmann::json&)>& place,
                                             const std::string& about) {
  ContentFixture content(fixture_root());
  // Three objects in braces make a JSON array, to which the loop adds five more for each word.
  nlohmann::json objects = {ContentFixture::image("img_read"),
                            ContentFixture::object("sound_group"),
                            ContentFixture::image("img_word")};
  for (int n = 1; n <= 14; ++n) {
    const std::string s = std::to_string(n);
    for (const std::string& name : {s, "check" + s, "cross" + s}) {
      objects.push_back(ContentFixture::object(name));
    }
    // The quiz with two views binds its markers to a call of its own, not to the
    // advanced_test_result of the other quiz scenes here.
    auto marker = content.button("t" + s, ContentFixture::calls("advanced_muscles_test_result", n));
    // Runs on the finished marker, so the layout can replace its rectangle or reach, and before
    // the push, which stores a copy.
    place(n, marker);
    objects.push_back(marker);
  }
  content.write_scene(content.scene("test_muscles", objects));
  const ContentReport report = check_content(content.root().string(), "learning");
  std::vector<std::string> faults;
  // Keeps only the kind of fault the caller asks for, so that it can count them whatever else the
  // scene is reported for.
  for (const auto& fault : report.faults) {
    if (fault.find(about) != std::string::npos) faults.push_back(fault);
  }
  fs::remove_all(content.root());
  return faults;
}

// The markers of one view are shown together, the other view's hidden; so markers may lie
// over those of the other view, and only a marker covering one of its own view is a fault.
TEST(ContentCheck, MarkersMayCoverOnlyThoseOfTheOtherView) {
  const auto marker_faults = muscles_quiz_faults(
      [](int n, nlohmann::json& marker) {
        // Markers of one view stand 100 apart and are 90 wide, so they are clear of each other: t1
        // and t7 both start at 0, t6 and t12 at 500. Marker t13 starts at 600 with its centre at
        // 645, which t14, from 620 to 710, covers.
        marker["opacity"] = 0;
        // The back view's markers 7 ... 12 each over a front one, 1 ... 6; 14 over 13.
        marker["rect"] = {100 * (n <= 12 ? (n - 1) % 6 : 6) + (n == 14 ? 20 : 0), 100, 90, 90};
      },
      "a tap on the centre");
  // Stops the test before the index below when there is no fault. Exactly one also proves that the
  // six pairs across the views are not reported.
  ASSERT_EQ(marker_faults.size(), 1u);
  EXPECT_NE(marker_faults[0].find("centre of \"t13\" goes to \"t14\""), std::string::npos)
      << marker_faults[0];
}

// Round tap areas of one view may touch but not overlap; the other view's may lie over them.
TEST(ContentCheck, TapAreasOfOneViewMustNotOverlap) {
  const auto overlaps = muscles_quiz_faults(
      [](int n, nlohmann::json& marker) {
        // Front spots 1 ... 6 in a row 120 px apart, each reaching 60 (touching), but 6
        // reaching 61 into 5's; back spots 7 ... 14 in a row of their own, 7 ... 10 just over
        // the front row.
        const bool front = n <= 6;
        // x is the centre, hence the 45 taken off for a width of 90. Spots 5 and 6 have centres at
        // 580 and 700, 120 apart: 60 + 61 = 121 overlaps by one, while 60 + 60 = 120 only touches.
        // Spot 7 is centred 20 below spot 1, well within its reach, but belongs to the other view.
        const int x = 100 + 120 * (front ? n - 1 : n - 7);
        marker["rect"] = {x - 45, front ? 155 : (n <= 10 ? 175 : 455), 90, 90};
        marker["button"]["reach"] = n == 6 ? 61 : 60;
      },
      "tap areas");
  ASSERT_EQ(overlaps.size(), 1u);
  EXPECT_NE(overlaps[0].find("\"t5\" and \"t6\" overlap"), std::string::npos) << overlaps[0];
}

TEST(ContentCheck, AMissingRootIsOneFault) {
  const ContentReport report = check_content("/nonexistent/content", "learning");
  // One fault for the root, not one for each file that cannot be found in it.
  ASSERT_EQ(report.faults.size(), 1u);
  EXPECT_NE(report.faults[0].find("/nonexistent/content"), std::string::npos);
}

// Opens nothing: says which files it was asked to open, and refuses the ones it is told to.
class RecordingProbe final : public AssetProbe {
 public:
  // Returns no value for a file that opens and the reason for one that does not. The key is the
  // file name without its folder, so files of the same name in several sets share a count and a
  // refusal.
  std::optional<std::string> open(const fs::path& file, AssetKind kind) override {
    ++opened[file.filename().string()];
    kinds[file.filename().string()] = kind;
    if (auto it = refuse.find(file.filename().string()); it != refuse.end()) return it->second;
    return std::nullopt;
  }
  // Passes on to open, so a picture is counted and can be refused like any other file; the size is
  // kept besides. A second call for the same name would replace the size.
  std::optional<std::string> open_picture(const fs::path& file, float w, float h) override {
    sizes[file.filename().string()] = {w, h};
    return open(file, AssetKind::picture);
  }
  // Uses the same map of refusals as the files, but looks up the text that is drawn.
  std::optional<std::string> text(const fs::path&, const TextStyle& style, float) override {
    ++texts;
    if (auto it = refuse.find(style.value); it != refuse.end()) return it->second;
    return std::nullopt;
  }
  int texts = 0;
  // Filled by open_picture alone, so a picture opened without a rectangle has no entry.
  std::map<std::string, std::pair<float, float>> sizes;
  std::map<std::string, int> opened;
  std::map<std::string, AssetKind> kinds;
  // Reasons by file name or by text, to be set before the check runs.
  std::map<std::string, std::string> refuse;
};

TEST(ContentCheck, MeasuresEveryTextOfEveryScene) {
  ContentFixture content(fixture_root());
  auto label = ContentFixture::object("label");
  label["text"] = {{"value", "too large to draw"}};
  content.write_scene(content.scene("rate", {label}));
  RecordingProbe probe;
  probe.refuse["too large to draw"] = "its lines make a block of 9 x 9";
  const ContentReport report = check_content(content.root().string(), "learning", &probe);
  ASSERT_EQ(report.faults.size(), 1u) << all(report);
  // The probe gives only the reason; the check puts the scene, the object and the field in front
  // of it.
  EXPECT_EQ(report.faults[0],
            "scenes/rate.json: object \"label\": field \"text\": its lines make a block of 9 x 9");
}

// A picture is judged as the window judges it: by the rectangle it is drawn in, the smallest
// where scenes draw it in several; one no scene draws, by a whole scene.
TEST(ContentCheck, JudgesEachPictureByTheSmallestRectangleItIsDrawnIn) {
  ContentFixture content(fixture_root());
  // Empty content will do, as the probe does not read the file.
  content.write("ui/icon.png", "");
  auto icon = ContentFixture::image("icon");
  icon["image"] = "ui/icon";
  icon["rect"] = {10, 10, 76, 76};
  auto large = ContentFixture::image("large");
  large["image"] = "ui/icon";
  large["rect"] = {10, 200, 500, 500};
  // The larger one comes first, so a check that kept the first rectangle it met would give 500 by
  // 500 and fail.
  content.write_scene(content.scene("rate", {large, icon}));
  RecordingProbe probe;
  check_content(content.root().string(), "learning", &probe);
  EXPECT_EQ(probe.sizes["icon.png"], (std::pair<float, float>{76, 76}));
  // Drawn twice but opened once, so the smallest rectangle must be known before the file is
  // opened.
  EXPECT_EQ(probe.opened["icon.png"], 1);
  EXPECT_EQ(probe.sizes.count("learning.png"), 0u) << "the banner's rectangle is no scene's";
  fs::remove_all(content.root());
}

TEST(ContentCheck, OpensEveryAssetFoundOnceAndNamesTheOnesThatDoNotOpen) {
  ContentFixture content(fixture_root());
  content.touch("fonts/label.ttf");
  auto label = ContentFixture::object("label");
  label["text"] = {{"value", "x"}, {"font", "fonts/label"}};
  content.write_scene(content.scene("rate", {label, ContentFixture::image("picture")}));
  RecordingProbe probe;
  // By file name alone, so this refuses the seventh sound of every set that has one.
  probe.refuse["7.wav"] = "not a sound file";
  probe.refuse["label.ttf"] = "no font in it";
  const ContentReport report = check_content(content.root().string(), "learning", &probe);

  // Each file once, however many scenes or sets name it: the click sound is on every scene.
  EXPECT_EQ(probe.opened["click.wav"], 1);
  EXPECT_EQ(probe.kinds["click.wav"], AssetKind::sound);
  EXPECT_EQ(probe.opened["blank.png"], 1);
  EXPECT_EQ(probe.kinds["label.ttf"], AssetKind::font);
  EXPECT_EQ(probe.opened["learning.png"], 1);  // the banner
  EXPECT_EQ(probe.kinds["circulatory2.svg"], AssetKind::picture);
  int files = 0;
  // Counts what lies on disk, to compare with what was opened. The two agree only if each picture
  // and sound of the fixture is used by a set or a scene.
  for (const auto& entry : fs::recursive_directory_iterator(content.root())) {
    const auto extension = entry.path().extension();
    if (extension == ".png" || extension == ".svg" || extension == ".wav") ++files;
  }
  int opened = 0;
  for (const auto& [file, times] : probe.opened) opened += times;
  // Word files share names across sets ("1.png"), so count opens, not names.
  EXPECT_EQ(opened, files + 1);  // every picture and sound, and the one font

  const std::string faults = all(report);
  std::size_t sevens = 0;  // a 7.wav in every set of seven words or more
  // A set of 5 words such as urinary has no 7.wav and adds nothing. The 1 added below is the
  // refused font.
  for (const auto& set : catalogue_sets)
    if (*word_count_of(set.name) >= 7) ++sevens;
  EXPECT_EQ(report.faults.size(), 1 + sevens) << faults;
  // The fault gives the path from the content root with its extension, then the kind of asset,
  // then the probe's reason.
  EXPECT_NE(faults.find("sounds/easy/7.wav: the sound does not open: not a sound file"),
            std::string::npos)
      << faults;
  EXPECT_NE(faults.find("fonts/label.ttf: the font does not open: no font in it"),
            std::string::npos)
      << faults;
  fs::remove_all(content.root());
}

}  // namespace
}  // namespace bw::engine
