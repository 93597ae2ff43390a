/*
 * Drives the whole app without a window by running text scripts and reading back what it prints.
 * Commands go in through a stream or a script file; each dump comes out as one line of JSON, and
 * errors go to a second stream with source and line number. Exit code 0 means each line ran, 1
 * that a line failed or was refused, and 2 that the run could not start. Most tests pair a bad
 * command with a later dump, whose presence or absence shows whether the script went on.
 */
#include "frontend_headless/headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content_fixture.h"
#include "engine/limits.h"
#include "engine/run/frontend.h"

namespace bw::engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The content folder is built once per suite and shared by its tests, so a test must not change
// it. The output streams belong to the single test.
class HeadlessTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    content_ = new bw::testing::ContentFixture(bw::testing::scratch_folder("headless_content"));
  }
  static void TearDownTestSuite() {
    // The folder has to go first, since its path is read from the object deleted next.
    fs::remove_all(content_->root());
    delete content_;
  }

  int run(const std::string& script, FrameRenderer* renderer = nullptr) {
    AppOptions options;
    options.mode = AppOptions::Mode::headless;
    options.content_dir = content_->root().string();
    std::istringstream in(script);
    // Both streams are emptied before each run, so a test can call this repeatedly and see only
    // the latest output. Anything needed from an earlier run must be copied out first.
    out_.str("");
    err_.str("");
    return run_headless(options, in, out_, err_, renderer);
  }
  std::vector<json> dumps() const {
    std::vector<json> lines;
    std::istringstream text(out_.str());
    // A line that is not JSON makes parse throw, which fails the test; stray text on standard
    // output is therefore caught too.
    for (std::string line; std::getline(text, line);) lines.push_back(json::parse(line));
    return lines;
  }
  // Returns the first object with that name, or JSON null when the dump has none.
  static json object(const json& dump, const std::string& name) {
    for (const auto& o : dump["objects"]) {
      if (o["name"] == name) return o;
    }
    return nullptr;
  }

  static bw::testing::ContentFixture* content_;
  std::ostringstream out_;
  std::ostringstream err_;
};

bw::testing::ContentFixture* HeadlessTest::content_ = nullptr;

TEST_F(HeadlessTest, RunsTheCommandsAndDumpsOneLineEach) {
  EXPECT_EQ(run("dump\n"
                "# comments and blank lines are skipped\n"
                "\n"
                "tap btn_test\n"
                "tap btn_listen_test\n"
                "call load_test_scene easy\n"
                "frames 3\n"
                "dump\n"
                "wait 1.5\n"
                "tapat 1079 1919\n"
                "back\n"
                "dump\n"),
            0)
      << err_.str();
  EXPECT_EQ(err_.str(), "");
  const auto lines = dumps();
  // Twelve script lines hold three dumps; the comment and the blank line give neither output nor
  // an error.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["scene"], "start");
  EXPECT_EQ(lines[0]["size"], json::parse("[1080, 1920]"));
  EXPECT_EQ(lines[0]["store"], json::parse(R"({"Run_Counter": 1})"));

  EXPECT_EQ(lines[1]["scene"], "test_listen");
  EXPECT_EQ(lines[1]["globals"]["selected_set_name"], "easy");
  EXPECT_EQ(lines[1]["globals"]["selected_test_type"], "listen");
  EXPECT_EQ(lines[1]["globals"]["word_count"], 26);
  // The first turn put four of the set's pictures on the word buttons.
  const std::string prefix = "images/words/english/bodyparts/easy/images/";
  for (int i = 1; i <= 4; ++i) {
    const auto button = object(lines[1], "btn_word" + std::to_string(i));
    ASSERT_TRUE(button["picture"].is_string()) << button;
    EXPECT_EQ(button["picture"].get<std::string>().rfind(prefix, 0), 0u) << button;
    EXPECT_TRUE(button["enabled"].get<bool>());
  }
  // It spoke the target.
  const std::string target =
      "sounds/easy/" + std::to_string(lines[1]["globals"]["current_word_no"].get<int>());
  bool spoken = false;
  for (const auto& event : lines[1]["events"])
    spoken = spoken || (event["kind"] == "play" && event["path"] == target);
  EXPECT_TRUE(spoken) << lines[1]["events"];

  EXPECT_EQ(lines[2]["scene"], "test_menu");
  EXPECT_EQ(lines[2]["events"].back(), json::parse(R"({"kind": "scene", "name": "test_menu"})"));
}

TEST_F(HeadlessTest, KeysMoveTheFocusWhichTheDumpShowsAndEnterUsesIt) {
  // Both bad key lines are reported and the run returns 1, yet the dump before them is still there
  // to supply the order of the controls.
  ASSERT_EQ(run("dump\nkey sideways\nkey\n"), 1);
  EXPECT_NE(err_.str().find("<stdin>:2: unknown key \"sideways\""), std::string::npos)
      << err_.str();
  EXPECT_NE(err_.str().find("<stdin>:3: usage: key NAME"), std::string::npos) << err_.str();
  const json first = dumps().at(0);
  const json& controls = first["controls"];
  ASSERT_GE(controls.size(), 2u) << first;
  // Comparing the whole object pins the start state: focus on the first control, with the ring
  // hidden until a key is used.
  EXPECT_EQ(
      first["focus"],
      json({{"name", controls[0]["name"]}, {"label", controls[0]["label"]}, {"ring", false}}));
  std::size_t learn = 0;
  while (learn < controls.size() && controls[learn]["name"] != "btn_learn") ++learn;
  ASSERT_LT(learn, controls.size()) << controls;

  // Once round the whole order, which wraps, and on to the Learn button.
  std::string script;
  // Focus starts at index 0, so size + learn steps end at learn. With 5 controls and the button at
  // index 1, 6 tabs go round once and stop at 1.
  for (std::size_t i = 0; i < controls.size() + learn; ++i) script += "key tab\n";
  script += "dump\nkey enter\nframes 2\ndump\nkey escape\nframes 2\ndump\n";
  ASSERT_EQ(run(script), 0) << err_.str();
  const auto lines = dumps();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["focus"]["name"], "btn_learn");
  EXPECT_EQ(lines[0]["focus"]["ring"], true);
  EXPECT_EQ(lines[1]["scene"], "learn_menu");
  // The new scene starts with the focus on its own first control and does not carry over the old
  // position.
  EXPECT_EQ(lines[1]["focus"]["name"], lines[1]["controls"][0]["name"]);
  EXPECT_EQ(lines[2]["scene"], "start");
}

TEST_F(HeadlessTest, AScreenOfAnotherShapeGrowsTheScenesOrLeavesThemAsTheyAre) {
  // A phone of 19.5:9 grows the scene to its shape, the next scene too; a wide window
  // shows the scene at its own size, letterboxed.
  ASSERT_EQ(run("screen 412 915\ndump\ntap btn_learn\nframes 2\ndump\nscreen 1366 768\ndump\n"), 0)
      << err_.str();
  const auto lines = dumps();
  ASSERT_EQ(lines.size(), 3u);
  // The width stays at 1080 and the height follows the screen: 1080 * 915 / 412 is about 2398.5,
  // shown as 2399. The wide screen later brings back 1920 without a change of scene.
  EXPECT_EQ(lines[0]["size"], json::parse("[1080, 2399]"));
  EXPECT_EQ(lines[1]["scene"], "learn_menu");
  EXPECT_EQ(lines[1]["size"], json::parse("[1080, 2399]"));
  EXPECT_EQ(lines[2]["size"], json::parse("[1080, 1920]"));
}

TEST_F(HeadlessTest, QuittingPrintsALastDumpAndStopsReading) {
  // The command \"fly\" is unknown and would give an error and exit code 1. A clean exit with one
  // dump shows that reading ended at the quit.
  EXPECT_EQ(run("tap btn_quit\ndump\nfly\n"), 0) << err_.str();
  const auto lines = dumps();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["events"].back(), json::parse(R"({"kind": "quit"})"));
  EXPECT_EQ(err_.str(), "");
}

TEST_F(HeadlessTest, TheBackKeyOnTheStartScreenQuits) {
  EXPECT_EQ(run("back\n"), 0);
  // The script holds no dump command, so this one is printed by quitting itself.
  ASSERT_EQ(dumps().size(), 1u);
}

TEST_F(HeadlessTest, MalformedLinesAreNamedAndFailTheRunWhichGoesOn) {
  const int code =
      run("tap\n"
          "tap nothing_here\n"
          "tapat 1 two\n"
          "wait -1\n"
          "frames 2.5\n"
          "call fly\n"
          "call load_test_menu\n"
          "call play_word x\n"
          "call quit_app now\n"
          "dance\n"
          "shot out.png\n"
          "screen 412\n"
          "screen 0 915\n"
          "screen 412 1e9\n"
          "dump\n");
  EXPECT_NE(code, 0);
  const std::string errors = err_.str();
  const char* expected[] = {
      "<stdin>:1: usage: tap NAME",
      "<stdin>:2: no active object \"nothing_here\" in scene \"start\"",
      "<stdin>:3: expected a number, not \"two\"",
      "<stdin>:4: refused: a wait is from 0 to",
      "<stdin>:5: expected a whole number of frames",
      "<stdin>:6: unknown operation \"fly\"",
      "<stdin>:7: \"load_test_menu\" takes a string argument",
      "<stdin>:8: expected a 32-bit integer",
      "<stdin>:9: \"quit_app\" takes no argument",
      "<stdin>:10: unknown command \"dance\"",
      "<stdin>:11: shot needs",
      "<stdin>:12: usage: screen WIDTH HEIGHT",
      "<stdin>:13: refused: a screen is from 1 to",
      "<stdin>:14: refused: a screen is from 1 to",
  };
  for (const char* line : expected) {
    EXPECT_NE(errors.find(line), std::string::npos) << line << "\nin:\n" << errors;
  }
  // The good line after the bad ones still ran.
  EXPECT_EQ(dumps().size(), 1u);
}

TEST_F(HeadlessTest, ControlBytesOfABadLineAreEscapedInItsErrorLine) {
  // An escape sequence in a script must not reach the terminal that shows the errors.
  struct Case {
    std::string line;
    std::string shown;
  };
  // Some literals are split after \\x9b because a hex escape takes in all the hex digits that
  // follow: written together, \\x9b31 would be read as one oversized character.
  const Case cases[] = {
      {"tap \x1b]2;owned\x07", "tap \\x1b]2;owned\\x07"},
      {"dance\x1b[2J\x7f", "dance\\x1b[2J\\x7f"},
      {"tap \xc2\x9b"
       "31m",
       "tap \\xc2\\x9b31m"},  // CSI as a C1 control in UTF-8
      {"tap \x9b"
       "31m\xff",
       "tap \\x9b31m\\xff"},                     // bytes that are no UTF-8
      {"tap f\xc3\xa9mur", "tap f\xc3\xa9mur"},  // UTF-8 letters as they are
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.line + "\n"), 1);
    const std::string errors = err_.str();
    EXPECT_NE(errors.find(c.shown), std::string::npos) << errors;
    // Bytes from 0x80 up pass this loop, since the UTF-8 letters must stay readable. The separate
    // search below is what catches a raw 0x9b, the one-byte form of the escape sequence opener.
    for (const char byte : errors) {
      const auto b = static_cast<unsigned char>(byte);
      EXPECT_TRUE(b == '\n' || (b >= 0x20 && b != 0x7F))
          << "raw byte " << int{b} << " in " << errors;
    }
    EXPECT_EQ(errors.find('\x9b'), std::string::npos) << errors;
  }
}

// An empty quoted argument counts as given and sets the global to an empty string, whereas leaving
// the argument out is an error for the same operation.
TEST_F(HeadlessTest, AQuotedArgumentMayHoldSpacesOrBeEmpty) {
  EXPECT_EQ(run("call load_test_menu \"a b\"\ndump\ncall load_test_menu "
                "\"\"\ndump\n"),
            0)
      << err_.str();
  const auto lines = dumps();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["globals"]["selected_test_type"], "a b");
  EXPECT_EQ(lines[1]["globals"]["selected_test_type"], "");
}

// Takes the place of a real renderer: it writes no file, reports success and keeps a copy of each
// frame and path, so the test can inspect them after the run has ended.
class RecordingRenderer final : public FrameRenderer {
 public:
  bool save_png(const DrawList& frame, const fs::path& file, std::string&) override {
    frames.push_back(frame);
    files.push_back(file);
    return true;
  }
  std::vector<DrawList> frames;
  std::vector<fs::path> files;
};

TEST_F(HeadlessTest, AShotHandsTheCurrentFrameToTheRenderer) {
  RecordingRenderer renderer;
  EXPECT_EQ(run("frames 2\nshot start.png\n", &renderer), 0) << err_.str();
  ASSERT_EQ(renderer.files.size(), 1u);
  EXPECT_EQ(renderer.files[0], "start.png");
  const DrawList& frame = renderer.frames[0];
  EXPECT_EQ(frame.size, (Size{1080, 1920}));
  bool has_learn = false;
  for (const auto& item : frame.items) has_learn = has_learn || item.name == "btn_learn";
  EXPECT_TRUE(has_learn);
  // The banner fetched on the first frames lies across the bottom.
  ASSERT_TRUE(frame.banner);
  // The banner's top lies at 1920 - 168.75 = 1751.25, so its lower edge meets the bottom of the
  // scene exactly.
  EXPECT_EQ(frame.banner->rect, (Rect{0, 1920 - 168.75f, 1080, 168.75f}));
  EXPECT_EQ(frame.banner->picture.file, "ads/learning.png");
  EXPECT_EQ(frame.banner->picture.name, "ads/learning");
}

TEST_F(HeadlessTest, NoStartSceneIsAnErrorSaidPlainly) {
  AppOptions options;
  options.content_dir = "/nonexistent";
  std::istringstream in("dump\n");
  // Code 2 sets a run that never started apart from one whose script had bad lines, which returns
  // 1.
  EXPECT_EQ(run_headless(options, in, out_, err_, nullptr), 2);
  EXPECT_NE(err_.str().find("no scene \"start\""), std::string::npos) << err_.str();
}

TEST_F(HeadlessTest, CommandsAskingTooMuchAreRefusedAndTheScriptGoesOn) {
  // Each would run for minutes or hours of frames before.
  for (const char* line :
       {"frames 2147483647", "frames 216001", "frames 99999999999", "wait 3601", "wait 1e308",
        "wait-days 3651", "wait-days -1", "wait-days 99999999999"}) {
    EXPECT_EQ(run(std::string(line) + "\ndump\n"), 1) << line;
    // The value 99999999999 does not fit in 32 bits and 2147483647 just does, yet both must end in
    // the same refusal and not in a wrapped number.
    EXPECT_NE(err_.str().find("<stdin>:1: refused:"), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find(line), std::string::npos) << err_.str();
    EXPECT_EQ(dumps().size(), 1u) << line;
  }
}

// Each limit is the largest value taken: at it a command runs, one past it is refused.
TEST_F(HeadlessTest, CommandsAtTheirLimitsRun) {
  // The cast to int matters for the text: std::to_string writes a floating value with six
  // decimals, and the command should carry a plain whole number.
  for (const std::string& line :
       {"frames " + std::to_string(limits::max_frames_per_command),
        "wait " + std::to_string(static_cast<int>(limits::max_wait_seconds)),
        "wait-days " + std::to_string(limits::max_wait_days)}) {
    EXPECT_EQ(run(line + "\ndump\n"), 0) << line << ": " << err_.str();
    EXPECT_EQ(dumps().size(), 1u) << line;
  }
  for (const std::string& line :
       {"frames " + std::to_string(limits::max_frames_per_command + 1),
        "wait " + std::to_string(static_cast<int>(limits::max_wait_seconds) + 1),
        "wait-days " + std::to_string(limits::max_wait_days + 1)}) {
    EXPECT_EQ(run(line + "\ndump\n"), 1) << line;
    EXPECT_NE(err_.str().find("refused"), std::string::npos) << line << ": " << err_.str();
  }
}

TEST_F(HeadlessTest, WaitDaysMovesTheCalendarAndTheDumpShowsEachRecordAndTheReviewQueue) {
  // The first question of a first review is the first word of the first set; three
  // answers end it either way, and either way it is due tomorrow.
  ASSERT_EQ(run("dump\ncall load_review\nframes 1\ncall review_answer 1\ncall review_answer 2\n"
                "call review_answer 3\nwait 3\nback\nframes 1\ndump\nwait-days 1\ndump\n"),
            0)
      << err_.str();
  const auto lines = dumps();
  ASSERT_EQ(lines.size(), 3u);
  const json& before = lines[0]["memory"];
  EXPECT_EQ(before["words"], json::array());
  EXPECT_EQ(before["due_today"], 0);
  // With no records yet the queue is filled with ten unseen words in set order, though none of
  // them counts as due today.
  EXPECT_EQ(before["review_queue"].size(), 10u);
  EXPECT_EQ(before["review_queue"][0], "easy 1");

  const json& after = lines[1]["memory"];
  EXPECT_EQ(lines[1]["scene"], "start");
  EXPECT_EQ(after["today"], before["today"]);
  ASSERT_EQ(after["words"].size(), 1u);
  const json& word = after["words"][0];
  EXPECT_EQ(word["set"], "easy");
  EXPECT_EQ(word["word"], 1);
  EXPECT_EQ(word["answered"], true);
  // Three review_answer calls belong to one question, so the record counts a single answer.
  EXPECT_EQ(word["answers"], 1);
  // The due value counts days from today: 1 now, and 0 once wait-days has moved the calendar on by
  // one.
  EXPECT_EQ(word["due"], 1);
  EXPECT_EQ(word["known"], false);
  // The answered word leaves the head of the queue while it is not due. Tomorrow it stands there
  // again, ahead of the unseen word 2.
  EXPECT_EQ(after["review_queue"][0], "easy 2");

  const json& tomorrow = lines[2]["memory"];
  EXPECT_EQ(tomorrow["today"], before["today"].get<int>() + 1);
  EXPECT_EQ(tomorrow["due_today"], 1);
  EXPECT_EQ(tomorrow["words"][0]["due"], 0);
  EXPECT_EQ(tomorrow["review_queue"][0], "easy 1");
  EXPECT_EQ(tomorrow["review_queue"][1], "easy 2");
}

// Standard input from /dev/zero: bytes for ever, never an end of line.
class EndlessZeros final : public std::streambuf {
 protected:
  // Refills the block each time the reader has used it up, so the stream never reports its end.
  // The returned 0 is the first byte of the block and differs from the end-of-file value, and only
  // the reader's own length limit can stop it.
  int_type underflow() override {
    std::fill(std::begin(block_), std::end(block_), '\0');
    setg(block_, block_, block_ + sizeof block_);
    return 0;
  }

 private:
  char block_[4096];
};

TEST_F(HeadlessTest, ALineLongerThanTheDriverTakesStopsTheScriptThere) {
  AppOptions options;
  options.content_dir = content_->root().string();
  EndlessZeros zeros;
  std::istream endless(&zeros);
  EXPECT_EQ(run_headless(options, endless, out_, err_, nullptr), 1);
  EXPECT_NE(err_.str().find("<stdin>:1: refused: a line longer than 65536 bytes"),
            std::string::npos)
      << err_.str().substr(0, 200);

  // A line just within the limit is read as a line (and fails as the unknown command it is).
  EXPECT_EQ(run(std::string(limits::max_command_line_bytes, 'x') + "\ndump\n"), 1);
  EXPECT_NE(err_.str().find("<stdin>:1: unknown command"), std::string::npos);
  EXPECT_EQ(dumps().size(), 1u);
  // One past it is not, and nothing after it runs.
  EXPECT_EQ(run(std::string(limits::max_command_line_bytes + 1, 'x') + "\ndump\n"), 1);
  EXPECT_NE(err_.str().find("<stdin>:1: refused"), std::string::npos);
  // Both runs around the limit return 1, so the dump tells them apart: a line at the limit is one
  // bad command and the script continues, while a longer one ends the script.
  EXPECT_TRUE(dumps().empty());
}

// Uses the overload of run_headless that opens its own input from options.script. The suite
// functions are inherited, so this suite builds and removes its own content folder.
class HeadlessScript : public HeadlessTest {
 protected:
  int run_script(const std::string& script) {
    AppOptions options;
    options.mode = AppOptions::Mode::headless;
    options.content_dir = content_->root().string();
    options.script = script;
    out_.str("");
    err_.str("");
    return run_headless(options, out_, err_, nullptr);
  }
};

TEST_F(HeadlessScript, AFolderOrAMissingFileIsRefusedWithAMessage) {
  const fs::path folder = bw::testing::scratch_folder("headless_script_folder");
  fs::create_directories(folder);
  EXPECT_EQ(run_script(folder.string()), 2);
  EXPECT_NE(err_.str().find(folder.string() + " is a folder"), std::string::npos) << err_.str();
  // The folder exists at this point, so the failure comes from the missing file alone.
  EXPECT_EQ(run_script((folder / "absent.txt").string()), 2);
  EXPECT_NE(err_.str().find("cannot read the script"), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("absent.txt"), std::string::npos) << err_.str();
  fs::remove_all(folder);
}

TEST_F(HeadlessScript, ADashReadsStandardInput) {
  std::istringstream commands("tap btn_test\ndump\n");
  std::streambuf* const saved = std::cin.rdbuf(commands.rdbuf());
  const int code = run_script("-");
  // The old buffer goes back before any check runs. A failed ASSERT would leave the test early,
  // and std::cin would then point into the destroyed commands stream.
  std::cin.rdbuf(saved);
  EXPECT_EQ(code, 0) << err_.str();
  const auto lines = dumps();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["scene"], "test_type");
}

TEST_F(HeadlessScript, AFileIsReadLineByLine) {
  const fs::path file = bw::testing::scratch_folder("headless_script_file");
  // The temporary stream closes at the end of this statement, so both lines are on disk before the
  // script is opened.
  std::ofstream(file) << "dump\nfly\n";
  EXPECT_EQ(run_script(file.string()), 1);
  EXPECT_EQ(dumps().size(), 1u);
  // Errors name the script by its path here, where input from a stream is called <stdin>.
  EXPECT_NE(err_.str().find(file.string() + ":2: unknown command"), std::string::npos)
      << err_.str();
  fs::remove(file);
}

}  // namespace
}  // namespace bw::engine
