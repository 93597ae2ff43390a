// Whole sessions through the real binary on a small complete content root written by the
// test: the same moves a user makes, seen through the headless driver's dumps.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content_fixture.h"
#include "headless_process.h"

namespace bw::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs the binary on one content root shared by the suite, while each test gets a data folder of
// its own, named after it and removed before and after, so stored counts cannot pass from test to
// test. headless() joins the two into the arguments. Tests that react to what they see talk to a
// HeadlessProcess step by step; the others give run_to_end a script and judge exit code, output
// and errors. Tests of several launches keep the data folder between runs, or empty it when the
// runs must start alike.
class FixtureSession : public ::testing::Test {
 protected:
  // Built once for the suite because the tests that use it just read it. A test that needs altered
  // content has to write its own copy elsewhere.
  static void SetUpTestSuite() { content_ = new ContentFixture(scratch_folder("e2e_content")); }
  static void TearDownTestSuite() {
    // The folder goes first, since its path comes from the object deleted next.
    fs::remove_all(content_->root());
    delete content_;
  }
  void SetUp() override {
    // The test's name in the path keeps the folders of different tests apart, even when they run
    // at the same time.
    data_ = scratch_folder(
        "e2e_data_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // After this the folder does not exist, which is no error for a later removal. A test that
    // puts a file into it has to create it first.
    fs::remove_all(data_);
  }
  void TearDown() override { fs::remove_all(data_); }

  // The seed is fixed unless a test passes another, so the quizzes draw the same words on each
  // run.
  std::vector<std::string> headless(std::uint32_t seed = 1) const {
    return {
        "--headless", "--seed",      std::to_string(seed), "--content", content_->root().string(),
        "--data-dir", data_.string()};
  }

  // A pointer, so that the content is written when the suite starts and not during static
  // initialisation.
  static ContentFixture* content_;
  fs::path data_;
};

ContentFixture* FixtureSession::content_ = nullptr;

TEST_F(FixtureSession, StartOpenASetAnswerAndGoBack) {
  HeadlessProcess app(headless());
  json dump = app.dump();
  ASSERT_EQ(dump["scene"], "start") << app.errors();
  EXPECT_TRUE(has_event(dump, {{"kind", "log"}, {"text", "Loading banner ad."}}));

  // Learning: the set "easy" opens on its first word; Next moves on and speaks.
  app.send("tap btn_learn");
  app.send("tap btn_easy");
  dump = app.dump();
  ASSERT_EQ(dump["scene"], "learn");
  const std::string pictures = "images/words/english/bodyparts/easy/images/";
  EXPECT_EQ(object_named(dump, "img_word")["picture"], pictures + "1");
  app.send("tap btn_next");
  dump = app.dump();
  EXPECT_EQ(object_named(dump, "img_word")["picture"], pictures + "2");
  EXPECT_EQ(dump["globals"]["current_word_no"], 2);
  EXPECT_TRUE(has_event(dump, {{"kind", "play"}, {"path", "sounds/easy/2"}}));

  // Back to the start, then into a listening quiz over the same set.
  app.send("back");
  app.send("back");
  app.send("tap btn_test");
  app.send("tap btn_listen_test");
  app.send("tap btn_easy");
  dump = app.dump();
  ASSERT_EQ(dump["scene"], "test_listen");
  const int target = dump["globals"]["current_word_no"];
  int right = 0, wrong = 0;
  // Both variables are filled in one pass: with the target on button 4, wrong takes 1, 2 and 3 in
  // turn and ends as 3, and right becomes 4. The picture's number, not the button's, is compared
  // with the target.
  for (int i = 1; i <= 4; ++i) {
    const std::string picture = object_named(dump, "btn_word" + std::to_string(i))["picture"];
    (picture == pictures + std::to_string(target) ? right : wrong) = i;
  }
  ASSERT_NE(right, 0) << "the target is on none of the buttons";

  // A wrong tap shows its cross; the right one its check, and the next turn comes a second later.
  app.send("tap btn_word" + std::to_string(wrong));
  dump = app.dump();
  EXPECT_EQ(object_named(dump, "cross" + std::to_string(wrong))["opacity"], 1);
  // The wrong button disappears under its cross, so the same mistake cannot be seen as still open.
  EXPECT_EQ(object_named(dump, "btn_word" + std::to_string(wrong))["opacity"], 0);
  app.send("tap btn_word" + std::to_string(right));
  dump = app.dump();
  EXPECT_EQ(object_named(dump, "check" + std::to_string(right))["opacity"], 1);
  // While the check is up, all four buttons are locked, so a second tap cannot answer the turn
  // again.
  for (int i = 1; i <= 4; ++i)
    EXPECT_EQ(object_named(dump, "btn_word" + std::to_string(i))["enabled"], false);
  // The two waits enclose the one-second pause: after 0.9 seconds the check must still show, and
  // after 1.1 in total it must be gone and the buttons unlocked.
  app.send("wait 0.9");
  EXPECT_EQ(object_named(app.dump(), "check" + std::to_string(right))["opacity"], 1);
  app.send("wait 0.2");
  dump = app.dump();
  EXPECT_EQ(object_named(dump, "check" + std::to_string(right))["opacity"], 0);
  for (int i = 1; i <= 4; ++i)
    EXPECT_EQ(object_named(dump, "btn_word" + std::to_string(i))["enabled"], true);

  // The on-screen back button returns to the quiz menu with the test type kept.
  app.send("tap btn_back");
  dump = app.dump();
  EXPECT_EQ(dump["scene"], "test_menu");
  EXPECT_EQ(dump["globals"]["selected_test_type"], "listen");
  EXPECT_EQ(app.finish(), 0) << app.errors();
  // Stricter than the exit code: even a run that ends well may not have reported anything.
  EXPECT_EQ(app.errors(), "");
}

TEST_F(FixtureSession, TheSameSeedGivesTheSameQuiz) {
  const std::string script = "tap btn_test\ntap btn_listen_test\ntap btn_hard\ndump\n";
  const auto first = run_to_end(headless(7), script);
  // The dump includes the store, so a count left by the first run would make the second output
  // differ although the quiz is the same.
  fs::remove_all(data_);
  const auto second = run_to_end(headless(7), script);
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_EQ(first.out, second.out);
  fs::remove_all(data_);
  const auto other = run_to_end(headless(8), script);
  // Just the objects are compared, so a difference elsewhere in the dump cannot pass for a
  // different quiz. The test needs two seeds whose quizzes do differ, as 7 and 8 do here.
  EXPECT_NE(json::parse(first.out)["objects"], json::parse(other.out)["objects"]);
}

TEST_F(FixtureSession, TheRatingReminderComesOnTheFifteenthVisitAcrossLaunches) {
  fs::create_directories(data_);
  // Two below the fifteenth visit: the first launch raises the count to 14 without a reminder, the
  // second to 15 with one.
  std::ofstream(data_ / "store.json") << R"({"Run_Counter": 13})";

  auto launch = run_to_end(headless(), "frames 2\ndump\n");
  ASSERT_EQ(launch.code, 0) << launch.err;
  json dump = json::parse(launch.out);
  EXPECT_EQ(dump["scene"], "start");
  EXPECT_EQ(dump["store"]["Run_Counter"], 14);

  launch = run_to_end(headless(), "frames 2\ndump\ntap btn_no\ndump\n");
  ASSERT_EQ(launch.code, 0) << launch.err;
  // The script asks for two dumps and each is one line of output: the first shows the reminder,
  // the second the state after the answer.
  std::istringstream lines(launch.out);
  std::string line;
  std::getline(lines, line);
  dump = json::parse(line);
  EXPECT_EQ(dump["scene"], "rate");
  EXPECT_EQ(dump["store"]["Run_Counter"], 15);
  // The banner was asked for in "start" before the reminder replaced it.
  EXPECT_TRUE(has_event(dump, {{"kind", "log"}, {"text", "Loading banner ad."}}));
  std::getline(lines, line);
  dump = json::parse(line);
  EXPECT_EQ(dump["scene"], "start");
  // The answer is stored, not just held in memory, which is what lets the next launch know of it.
  // The count stays at 15 from here on, even though the start screen is shown again.
  EXPECT_EQ(dump["store"]["rate_remind"], 0);

  // Answered "no": later launches neither count nor remind.
  launch = run_to_end(headless(), "frames 2\ndump\n");
  dump = json::parse(launch.out);
  EXPECT_EQ(dump["scene"], "start");
  EXPECT_EQ(dump["store"]["Run_Counter"], 15);
}

TEST_F(FixtureSession, ADamagedStoreIsSetAsideAndTheAppStartsFresh) {
  fs::create_directories(data_);
  // The text breaks off before the value and the closing brace, as a file does when writing it was
  // interrupted.
  std::ofstream(data_ / "store.json") << "{\"Run_Counter\": ";
  const auto launch = run_to_end(headless(), "dump\n");
  ASSERT_EQ(launch.code, 0) << launch.err;
  const json dump = json::parse(launch.out);
  // Nothing of the damaged file is used: the count begins at zero and this launch makes it 1.
  EXPECT_EQ(dump["store"]["Run_Counter"], 1);
  bool reported = false;
  for (const auto& e : dump["events"]) {
    // The kind is tested before the text because events of other kinds need not have that field,
    // and reading a missing key of a constant json value is not allowed.
    reported = reported || (e["kind"] == "log" &&
                            e["text"].get<std::string>().find("damaged") != std::string::npos);
  }
  EXPECT_TRUE(reported) << dump["events"];
  EXPECT_TRUE(fs::exists(data_ / "store.damaged-1.json"));
}

TEST_F(FixtureSession, AMalformedLineFailsTheRunAndNamesTheLine) {
  // The unknown command stands on the second line, counted from 1, between two good ones. The
  // message must name that line, and the third must still be carried out although the run ends in
  // failure.
  const auto launch = run_to_end(headless(), "dump\nfrobnicate 3\ntap btn_quit\n");
  EXPECT_NE(launch.code, 0);
  EXPECT_NE(launch.err.find("<stdin>:2: unknown command \"frobnicate\""), std::string::npos)
      << launch.err;
  // The quit still ended the run with a last dump.
  EXPECT_NE(launch.out.find("{\"kind\":\"quit\"}"), std::string::npos);
}

TEST_F(FixtureSession, AScriptFileIsReadLikeStandardInput) {
  fs::create_directories(data_);
  std::ofstream(data_ / "script.txt") << "tap btn_learn\ndump\n";
  auto args = headless();
  args.push_back("--script");
  args.push_back((data_ / "script.txt").string());
  // Standard input is empty, so the commands can come from the script file alone.
  const auto launch = run_to_end(args, "");
  ASSERT_EQ(launch.code, 0) << launch.err;
  EXPECT_EQ(json::parse(launch.out)["scene"], "learn_menu");
}

TEST_F(FixtureSession, TheContentCheckPassesAndFailsByTheContent) {
  auto launch = run_to_end({"--check-content", "--content", content_->root().string()}, "");
  EXPECT_EQ(launch.code, 0) << launch.err;
  EXPECT_NE(launch.out.find("no fault"), std::string::npos);
  // SetUp removed data_, so this path below it cannot exist.
  launch = run_to_end({"--check-content", "--content", (data_ / "none").string()}, "");
  EXPECT_NE(launch.code, 0);
  EXPECT_NE(launch.err.find("no such content folder"), std::string::npos);
}

// Files a hostile or careless content author could ship: the check refuses each, naming it,
// where the app would crash, hang or refuse it.
TEST_F(FixtureSession, TheContentCheckRejectsHostileFilesNamingThem) {
  // One row per fault: a description for failure messages, a function that damages a complete
  // content root, and the part of the error output that must name the file. The lambdas capture
  // nothing, which lets them convert to plain function pointers.
  struct Hostile {
    const char* what;
    void (*write)(ContentFixture&);
    const char* named;
  };
  const Hostile table[] = {
      {"a number beyond a double in a scene",
       [](ContentFixture& c) {
         // A double ends near 1.8e308, so 1e400 is well-formed JSON that has no finite value.
         c.write("scenes/rate.json",
                 R"({"scene": "rate", "size": [1080, 1920], "objects": [{"name": "gm",)"
                 R"( "controller": {}, "opacity": 1e400}]})");
       },
       "scenes/rate.json: a number out of range"},
      {"children nested 20000 deep",
       [](ContentFixture& c) {
         std::string deep;
         // Each pass opens an object and its list of children and leaves both open; the second
         // loop closes them from the inside out. The names count from n0 at the outside, so the
         // expected n31 is the 32nd level: the check must stop there and not descend through all
         // 20000.
         for (int i = 0; i < 20000; ++i)
           deep += R"({"name": "n)" + std::to_string(i) + R"(", "children": [)";
         for (int i = 0; i < 20000; ++i) deep += "]}";
         c.write("scenes/rate.json",
                 R"({"scene": "rate", "size": [1080, 1920], "objects": [)" + deep + "]}");
       },
       "scenes/rate.json: object \"n31\": field \"children\""},
      {"a text size of 5000",
       [](ContentFixture& c) {
         c.write("scenes/rate.json",
                 R"({"scene": "rate", "size": [1080, 1920], "objects": [{"name": "gm",)"
                 R"( "controller": {}, "text": {"value": "x", "size": 5000}}]})");
       },
       "scenes/rate.json: object \"gm\": field \"text.size\""},
      {"a word table whose set is a number",
       [](ContentFixture& c) { c.write("words/urinary.json", R"({"set": 5, "words": []})"); },
       "words/urinary.json: field \"set\""},
      {"a sound that is no sound",
       [](ContentFixture& c) { c.write("sounds/urinary/5.wav", "RIFF, but nothing more"); },
       "sounds/urinary/5.wav: the sound does not open"},
      {"a picture cut short",
       [](ContentFixture& c) { c.write("ui/blank.png", "\x89PNG\r\n\x1a\n"); },
       "ui/blank.png: the picture does not open"},
      {"a PNG that ends after a text chunk",
       [](ContentFixture& c) {
         static const char png[] =
             "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01"
             "\x00\x00\x00\x01\x08\x06\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x00\x74\x45\x58"
             "\x74\x96\x42\xc5\x85\x00\x00\x00";
         // The length is given because the data contains zero bytes, at which a string built from
         // the pointer alone would end. The 1 taken off is the zero the compiler adds to a
         // literal.
         c.write("ui/blank.png", std::string(png, sizeof png - 1));
       },
       "ui/blank.png: the picture does not open"},
      {"a PNG declaring 60000 x 60000 pixels",
       [](ContentFixture& c) {
         static const char png[] =
             "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\xea\x60"
             "\x00\x00\xea\x60\x08\x06\x00\x00\x00\x80\xd2\x75\x42\x00\x00\x00\x0c\x49\x44\x41"
             "\x54\x78\x9c\x63\x60\xa0\x3d\x00\x00\x00\x64\x00\x01\x86\x64\x3c\x35\x00\x00\x00"
             "\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
         c.write("ui/blank.png", std::string(png, sizeof png - 1));
       },
       "ui/blank.png: the picture does not open"},
      {"a PNG declaring 8192 x 2048 pixels for a small picture",
       [](ContentFixture& c) {
         static const char png[] =
             "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x20\x00"
             "\x00\x00\x08\x00\x08\x06\x00\x00\x00\x8e\xf8\xbd\xa2\x00\x00\x00\x00\x49\x45\x4e"
             "\x44\xae\x42\x60\x82";
         // The expected message gives both the declared size and the size at which the picture is
         // drawn: the file is refused for being far larger than its use calls for.
         c.write("ui/blank.png", std::string(png, sizeof png - 1));
       },
       "ui/blank.png: the picture does not open: it is 8192x2048 pixels, drawn at about"},
      {"an SVG declaring 200000 x 200000 pixels",
       [](ContentFixture& c) {
         // The file is tiny, but 200000 by 200000 is 40 billion pixels, so the declared size has
         // to be judged before memory is taken for it.
         c.write("images/words/english/bodyparts/circulatory/images/circulatory2.svg",
                 R"(<svg xmlns="http://www.w3.org/2000/svg" width="200000" height="200000">)"
                 R"(<rect width="10" height="10"/></svg>)");
       },
       "circulatory/images/circulatory2.svg: the picture does not open"},
      {"an SVG line cut into billions of dashes",
       [](ContentFixture& c) {
         // The picture is only 8 by 8, so a limit on its size does not help. The line is about
         // 28284 units long, and cut into pieces of 0.00001 it gives some 2.8 billion dashes and
         // gaps.
         c.write("images/words/english/bodyparts/circulatory/images/circulatory2.svg",
                 R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><line )"
                 R"(x1="-10000" y1="-10000" x2="10000" y2="10000" stroke="#000" )"
                 R"(stroke-dasharray="0.00001"/></svg>)");
       },
       "circulatory/images/circulatory2.svg: the picture does not open: its shapes make"},
      {"a scene linked out of the content",
       [](ContentFixture& c) {
         // The link lies inside the content root but its target does not, so the check has to
         // follow where a file leads and not just where it is listed.
         fs::create_symlink("/etc/hostname", c.root() / "scenes" / "host.json");
       },
       "scenes/host.json: the app cannot open it"},
  };
  for (const Hostile& hostile : table) {
    // Written below the test's own data folder, because damaging the shared content_ would break
    // the tests that run after this one.
    ContentFixture content(data_ / "content");
    hostile.write(content);
    const auto launch = run_to_end({"--check-content", "--content", content.root().string()}, "");
    // Exactly 1 is asked for, not just any failure, so another way of ending badly does not pass
    // for a refusal. The error text is cut to 2000 characters to keep a failure readable.
    EXPECT_EQ(launch.code, 1) << hostile.what << ": " << launch.err.substr(0, 2000);
    EXPECT_NE(launch.err.find(hostile.named), std::string::npos)
        << hostile.what << ": " << launch.err.substr(0, 2000);
  }
}

TEST_F(FixtureSession, WithoutADisplayTheWindowModeSaysSoAndPointsToHeadless) {
  // Runs without --headless, so the app has to try for a window. The third argument names the
  // environment variables through which it could find a display or a video driver.
  const auto launch = run_to_end({"--content", content_->root().string()}, "",
                                 {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  EXPECT_NE(launch.code, 0);
  EXPECT_NE(launch.err.find("--headless"), std::string::npos) << launch.err;
}

}  // namespace
}  // namespace bw::testing
