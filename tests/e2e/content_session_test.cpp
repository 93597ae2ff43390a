// Sessions through the real binary on the content the build made: the app as it ships.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/content_fixture.h"
#include "headless_process.h"
#include "shipped_content.h"
#include "state/catalogue.h"

namespace bw::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Starts the app headless, drives it with text commands such as taps, keys, back and waits, and
// judges it by JSON dumps of its state. A test either holds a live HeadlessProcess and asks for a
// dump after a step, or hands a complete script to run_to_end and parses the output lines. A dump
// lists the events and announcements gathered since the dump before it, so the moment a dump is
// taken decides what it shows. Stored progress sits under data_, and the tests about earlier
// launches write store.json there before the app starts.
TEST_F(ShippedContent, LearnAPictureSetWordByWord) {
  HeadlessProcess app(headless());
  ASSERT_EQ(app.dump()["scene"], "start") << app.errors();
  app.send("tap btn_learn");
  app.send("tap btn_hard");
  json dump = app.dump();
  ASSERT_EQ(dump["scene"], "learn");
  const std::string pictures = "images/words/english/bodyparts/hard/";
  EXPECT_EQ(object_named(dump, "img_word")["picture"], pictures + "images/1");
  EXPECT_EQ(object_named(dump, "img_english")["picture"], pictures + "text/1");
  // Word 1 has no word before it, so Previous is inactive here and has to become active once Next
  // reaches word 2.
  EXPECT_FALSE(object_named(dump, "btn_prev")["active"]);
  app.send("tap btn_next");
  dump = app.dump();
  EXPECT_EQ(object_named(dump, "img_word")["picture"], pictures + "images/2");
  EXPECT_TRUE(object_named(dump, "btn_prev")["active"]);
  bool spoken = false;
  // The whole event is compared, so a play event with another path or an extra field does not
  // count: word 2 must play sound 2 of the same set.
  for (const auto& e : dump["events"])
    spoken = spoken || e == json{{"kind", "play"}, {"path", "sounds/hard/2"}};
  EXPECT_TRUE(spoken) << dump["events"];
  app.send("back");
  EXPECT_EQ(app.dump()["scene"], "learn_menu");
  EXPECT_EQ(app.finish(), 0) << app.errors();
}

TEST_F(ShippedContent, AnswerAListeningQuizAndLeaveItByTheBackKey) {
  HeadlessProcess app(headless());
  app.send("tap btn_quiz");
  app.send("tap btn_type_listen");
  app.send("tap btn_easy");
  json dump = app.dump();
  ASSERT_EQ(dump["scene"], "test_listen") << app.errors();
  const std::string pictures = "images/words/english/bodyparts/easy/images/";
  // The app picks the word asked for, so the test reads its number from the dump instead of
  // assuming one.
  const int target = dump["globals"]["current_word_no"];
  int right = 0, wrong = 0;
  // Sorts the four buttons by picture. With word 5 asked for and shown on button 2, right becomes
  // 2 and wrong is overwritten by 1, 3 and 4 in turn, ending as 4. A right of 0 means that no
  // button matched.
  for (int i = 1; i <= 4; ++i) {
    const json picture = object_named(dump, "btn_word" + std::to_string(i))["picture"];
    (picture == pictures + std::to_string(target) ? right : wrong) = i;
  }
  ASSERT_NE(right, 0) << "no word button shows the word asked for";

  // The wrong answer goes first because it leaves the turn open: the cross appears and the right
  // button can still be tapped afterwards.
  app.send("tap btn_word" + std::to_string(wrong));
  dump = app.dump();
  EXPECT_EQ(object_named(dump, "cross" + std::to_string(wrong))["opacity"], 1);
  app.send("tap btn_word" + std::to_string(right));
  dump = app.dump();
  EXPECT_EQ(object_named(dump, "check" + std::to_string(right))["opacity"], 1);
  // The check stays up for about a second after a right answer. Waiting 1.1 seconds passes that
  // point, so the check must be hidden again while the quiz scene goes on.
  app.send("wait 1.1");
  dump = app.dump();
  EXPECT_EQ(object_named(dump, "check" + std::to_string(right))["opacity"], 0);
  EXPECT_EQ(dump["scene"], "test_listen");

  app.send("back");
  EXPECT_EQ(app.dump()["scene"], "test_menu");
  // The quiz menu was reached through the choice of quiz type, so it takes two presses to get from
  // it to the start screen.
  app.send("back");
  app.send("back");
  EXPECT_EQ(app.dump()["scene"], "start");
  app.send("back");
  // The back key on the start screen ends the app with a last dump.
  const auto last = app.read_line();
  // The app prints this dump unasked as it ends, so it is read as a plain line and not requested
  // with dump(). The check must come before the dereference below, since there may be no line to
  // read.
  ASSERT_TRUE(last);
  EXPECT_EQ(json::parse(*last)["events"].back(), (json{{"kind", "quit"}}));
  EXPECT_EQ(app.finish(), 0) << app.errors();
}

// Presses Tab until the object has the focus; the dump of that moment. Fails the test when
// a whole round of the focus order does not reach it.
json tab_to(HeadlessProcess& app, const std::string& object) {
  // The dumps taken here use up the pending events and announcements. A caller that wants to check
  // those has to do it on its own dump before calling tab_to.
  json dump = app.dump();
  // Looks at the focus before each press, so an object that already has it costs no Tab. With 5
  // controls the focus is compared up to 6 times, one more than a full round needs. A dump whose
  // focus is no object ends the search at once.
  for (std::size_t i = 0; i <= dump["controls"].size() && dump["focus"].is_object(); ++i) {
    if (dump["focus"]["name"] == object) return dump;
    app.send("key tab");
    dump = app.dump();
  }
  // This failure does not stop the caller, which goes on with the last dump.
  ADD_FAILURE() << "Tab does not reach \"" << object << "\" in " << dump["scene"] << ": "
                << dump["controls"];
  return dump;
}

std::vector<std::string> announced(const json& dump) {
  // Keeps the order of the announcements, so callers can compare the complete list: a missing,
  // repeated or extra one fails the test.
  return dump["announcements"].get<std::vector<std::string>>();
}

TEST_F(ShippedContent, KeyboardOnlyOpenASetPageAnswerAQuizTurnAndGoBack) {
  HeadlessProcess app(headless());
  json dump = app.dump();
  ASSERT_EQ(dump["scene"], "start") << app.errors();
  EXPECT_EQ(dump["focus"]["name"], "btn_credits") << "the first control has the focus";
  EXPECT_EQ(tab_to(app, "btn_learn")["focus"]["label"], "Learn");
  app.send("key enter");
  EXPECT_EQ(app.dump()["scene"], "learn_menu");

  // The label carries the learning progress, so this text holds only while no word of the set is
  // known yet.
  EXPECT_EQ(tab_to(app, "btn_easy")["focus"]["label"], "Easy, 26 words, 0 of 26 known");
  app.send("key space");
  dump = app.dump();
  ASSERT_EQ(dump["scene"], "learn") << app.errors();
  // Read from the dump made right after the scene opened; the search for Next below takes further
  // dumps, which would no longer hold this announcement.
  EXPECT_EQ(announced(dump), (std::vector<std::string>{"head, 1 of 26"}));
  EXPECT_EQ(dump["picture_words"], json::parse(R"([{"name": "img_english", "word": "head"}])"));
  EXPECT_EQ(tab_to(app, "btn_next")["focus"]["label"], "Next word");
  // Two presses without a dump between them lead from word 1 to word 3, and both announcements
  // arrive together in the next dump.
  app.send("key enter");
  app.send("key enter");
  dump = app.dump();
  EXPECT_EQ(dump["globals"]["current_word_no"], 3);
  EXPECT_EQ(announced(dump), (std::vector<std::string>{"hair, 2 of 26", "face, 3 of 26"}));
  EXPECT_EQ(dump["focus"]["name"], "btn_next") << "paging keeps the focus on Next";
  // Previous comes directly before Next in the focus order, so one step backwards reaches it. It
  // takes part because the set is past its first word.
  app.send("key shift+tab");
  app.send("key enter");
  dump = app.dump();
  EXPECT_EQ(dump["focus"]["name"], "btn_prev");
  EXPECT_EQ(announced(dump), (std::vector<std::string>{"hair, 2 of 26"}));
  app.send("key escape");
  EXPECT_EQ(app.dump()["scene"], "learn_menu");
  app.send("key escape");
  EXPECT_EQ(app.dump()["scene"], "start");

  tab_to(app, "btn_quiz");
  app.send("key enter");
  tab_to(app, "btn_type_read");
  app.send("key enter");
  tab_to(app, "btn_easy");
  app.send("key enter");
  dump = app.dump();
  ASSERT_EQ(dump["scene"], "test_read") << app.errors();
  // The question is a picture of its word; the answers are named by place only.
  const int target = dump["globals"]["current_word_no"];
  const std::string pictures = "images/words/english/bodyparts/easy/images/";
  int right = 0;
  for (int i = 1; i <= 4; ++i) {
    if (object_named(dump, "btn_word" + std::to_string(i))["picture"] ==
        pictures + std::to_string(target))
      right = i;
  }
  ASSERT_NE(right, 0);
  // Exactly one picture may come with its word, the question itself. A second entry could give the
  // answer away, and the word found here is needed for the announcement after the answer.
  ASSERT_EQ(dump["picture_words"].size(), 1u) << dump["picture_words"];
  const std::string word = dump["picture_words"][0]["word"];
  const json focused = tab_to(app, "btn_word" + std::to_string(right));
  EXPECT_EQ(focused["focus"]["label"], "Picture " + std::to_string(right) + " of 4");
  app.send("key enter");
  dump = app.dump();
  EXPECT_EQ(object_named(dump, "check" + std::to_string(right))["opacity"], 1);
  EXPECT_EQ(announced(dump), (std::vector<std::string>{"Right: " + word}));
  EXPECT_EQ(dump["focus"]["name"], "btn_word" + std::to_string(right));
  app.send("wait 1.1");
  dump = app.dump();
  // Relies on the quiz not asking for the same word twice in a row. The focus must stay on the
  // same button although its picture may have changed.
  EXPECT_NE(dump["globals"]["current_word_no"], target) << "the next turn came";
  EXPECT_EQ(dump["focus"]["name"], "btn_word" + std::to_string(right));
  app.send("key escape");
  EXPECT_EQ(app.dump()["scene"], "test_menu");
  EXPECT_EQ(app.finish(), 0) << app.errors();
}

TEST_F(ShippedContent, EveryDiagramQuizTakesTheRightAnswerAtItsMarker) {
  // Each set in both modes: three turns, each answered by a tap on the target's marker.
  for (const char* mode : {"listen", "read"}) {
    // Picture sets are skipped because their quizzes have word buttons instead of markers. Each
    // remaining set gets a new process, so one quiz cannot pass its state to the next.
    for (const auto& set : catalogue_sets) {
      if (set.kind == SetKind::picture) continue;
      HeadlessProcess app(headless());
      // The direct calls stand in for the menu taps. The mode has to be chosen first, since the
      // second call names just the set.
      app.send(std::string("call load_test_menu ") + mode);
      app.send("call load_advanced_test_scene " + std::string(set.name));
      app.send("wait 1.1");  // a two-view quiz that opens on its second view waits a second
      for (int turn = 0; turn < 3; ++turn) {
        json dump = app.dump();
        ASSERT_EQ(dump["scene"], "test_" + std::string(set.name)) << app.errors();
        // The conversion to int is needed because std::to_string has several number overloads and
        // cannot choose one for a json value. The number then names both the marker and its check:
        // word 3 gives t3 and check3.
        const std::string n = std::to_string(dump["globals"]["current_word_no"].get<int>());
        EXPECT_EQ(object_named(dump, "t" + n)["opacity"], 1) << set.name << " turn " << turn;
        app.send("tap t" + n);
        dump = app.dump();
        EXPECT_EQ(object_named(dump, "check" + n)["opacity"], 1)
            << mode << " " << set.name << ": the tap on t" << n << " did not answer it";
        // Without this wait the next round would read the dump while the answered turn is still on
        // show, and take the old target for a new one.
        app.send("wait 1.1");
      }
      EXPECT_EQ(app.finish(), 0) << app.errors();
    }
  }
}

TEST_F(ShippedContent, LearningATwoViewSetSwitchesTheViewAtTheSplit) {
  HeadlessProcess app(headless());
  app.send("tap btn_learn");
  app.send("tap btn_muscular");
  json dump = app.dump();
  ASSERT_EQ(dump["scene"], "learn_muscles") << app.errors();
  const std::string views = "images/words/english/bodyparts/muscles/images/";
  EXPECT_EQ(object_named(dump, "img_word")["picture"], views + "muscles_front");
  // Six taps lead from word 1 to word 7, the first word on the back view. Objects named by the
  // word's number mark it on the picture, so 7 must be visible and 6 hidden.
  for (int word = 2; word <= 7; ++word) app.send("tap btn_next");
  dump = app.dump();
  EXPECT_EQ(dump["globals"]["current_word_no"], 7);
  EXPECT_EQ(object_named(dump, "img_word")["picture"], views + "muscles_back");
  EXPECT_EQ(object_named(dump, "7")["opacity"], 1);
  EXPECT_EQ(object_named(dump, "6")["opacity"], 0);
  EXPECT_EQ(app.finish(), 0) << app.errors();
}

TEST_F(ShippedContent, TheRatingReminderComesAcrossLaunches) {
  fs::create_directories(data_);
  // Starting from 13, the first launch counts its start screen as 14 and stays there. The second
  // reaches 15, which brings up the rating scene. Both launches share data_, so the count carries
  // over.
  std::ofstream(data_ / "store.json") << R"({"Run_Counter": 13})";
  auto launch = run_to_end(headless(), "frames 2\ndump\n");
  ASSERT_EQ(launch.code, 0) << launch.err;
  EXPECT_EQ(json::parse(launch.out)["scene"], "start");

  launch = run_to_end(headless(), "frames 2\ndump\ntap btn_rate_maybe\ndump\n");
  ASSERT_EQ(launch.code, 0) << launch.err;
  std::istringstream lines(launch.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(json::parse(line)["scene"], "rate");
  std::getline(lines, line);
  const json back = json::parse(line);
  EXPECT_EQ(back["scene"], "start");
  // "maybe" counted one, and the start screen it returned to counted its visit.
  EXPECT_EQ(back["store"]["Run_Counter"], 17);
}

TEST_F(ShippedContent, TheGlandsKeepTheRecordsOfTheirFirstOrder) {
  // Records stored while the glands were ten words: the salivary glands (1) and the
  // pituitary (2) met in learning, the pancreas (9) too. The pituitary is word 1 now and the
  // pancreas word 6; the salivary glands left the set.
  fs::create_directories(data_);
  const int seen = 1 << 22;
  // Each inner list is a pair that begins with a string, so the json library builds one object
  // with three keys and not an array.
  std::ofstream(data_ / "store.json") << json{
      {"memory1.endocrine.1", seen},
      {"memory1.endocrine.2", seen},
      {"memory1.endocrine.9", seen}}.dump();
  auto launch = run_to_end(headless(), "frames 2\ndump\n");
  ASSERT_EQ(launch.code, 0) << launch.err;
  const json dump = json::parse(launch.out);
  std::vector<int> seen_glands;
  for (const auto& word : dump["memory"]["words"]) {
    if (word["set"] == "endocrine" && word["seen"] == true) seen_glands.push_back(word["word"]);
  }
  // The old numbers 2 and 9 must come out as 1 and 6. Word 1 alone would prove little, because an
  // old record also bears that number; the absence of 2 shows that the records were not simply
  // read under their old numbers.
  EXPECT_EQ(seen_glands, (std::vector<int>{1, 6})) << dump["memory"]["words"];
}

TEST_F(ShippedContent, ControlsThatMoveOnClickAndControlsThatSpeakDoNot) {
  // One walk through the menus; each step names the scene it reaches and whether the click
  // sounded on the way. The back buttons go back silently; Next speaks its word instead.
  struct Step {
    const char* command;
    const char* scene;
    bool clicks;
  };
  const Step walk[] = {
      {"tap btn_learn", "learn_menu", true},
      {"tap btn_easy", "learn", true},
      {"tap btn_next", "learn", false},
      {"tap btn_back", "learn_menu", false},
      {"tap btn_skeletal", "learn_bones", true},
      {"tap btn_back", "learn_menu", false},
      {"tap btn_handfoot", "learn_handfoot", true},
      {"back", "learn_menu", false},
      {"tap btn_back", "start", false},
      {"tap btn_quiz", "test_type", true},
      {"tap btn_type_read", "test_menu", true},
      {"tap btn_urinary", "test_urinary", true},
      {"tap btn_back", "test_menu", false},
      {"tap btn_hard", "test_read", true},
  };
  HeadlessProcess app(headless());
  ASSERT_EQ(app.dump()["scene"], "start") << app.errors();
  // The steps build on each other: each command needs the scene the step before it reached, so a
  // wrong scene ends the walk. A dump after each step keeps its events apart from those of the
  // next.
  for (const Step& step : walk) {
    app.send(step.command);
    const json dump = app.dump();
    ASSERT_EQ(dump["scene"], step.scene) << step.command << "\n" << app.errors();
    bool clicked = false, before_the_move = false;
    for (const auto& e : dump["events"]) {
      if (e["kind"] == "click") clicked = true;
      // Becomes true only when a scene event follows a click in the list, so a click that sounds
      // after the change of scene does not count.
      if (e["kind"] == "scene" && clicked) before_the_move = true;
    }
    EXPECT_EQ(clicked, step.clicks) << step.command << " in the way to " << step.scene << "\n"
                                    << dump["events"];
    if (step.clicks && std::string(step.command) != "tap btn_next") {
      EXPECT_TRUE(before_the_move) << step.command << ": the click came after the move";
    }
  }
  EXPECT_EQ(app.finish(), 0) << app.errors();
}

TEST_F(ShippedContent, EveryVisitOfTheStartScreenAsksForANewBanner) {
  const auto launch = run_to_end(headless(), "tap btn_learn\nback\ndump\n");
  ASSERT_EQ(launch.code, 0) << launch.err;
  const json dump = json::parse(launch.out);
  std::vector<std::string> lines;
  // The single dump at the end covers the whole run. Other log lines would be collected too, so
  // the list below also proves that nothing else was logged: one banner for the first visit, then
  // its removal and a new one on return.
  for (const auto& e : dump["events"]) {
    if (e["kind"] == "log") lines.push_back(e["text"]);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"Creating banner view", "Loading banner ad.",
                                             "Destroying banner ad.", "Creating banner view",
                                             "Loading banner ad."}));
}

}  // namespace
}  // namespace bw::testing
