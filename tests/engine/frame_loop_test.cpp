#include "engine/run/frame_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>

#include "engine/content_fixture.h"
#include "engine/run/frontend.h"
#include "engine/run/session.h"
#include "engine/store/file_store.h"
#include "engine/store/key_value_store.h"

namespace bw::engine {
namespace {

// A frontend on a clock that moves only when the loop waits: each wait records what the
// loop asked for and then jumps the clock to the next scripted event or to the timeout.
class ScriptedFrontend final : public WindowFrontend {
 public:
  struct Scripted {
    double at;
    InputEvent event;
    // When set, makes the event from what the frontend has seen so far.
    std::function<InputEvent(const ScriptedFrontend&)> make = nullptr;
  };
  std::deque<Scripted> script;
  std::vector<std::optional<double>> waits;
  std::vector<double> presented_at;
  std::vector<std::string> played;
  std::vector<std::string> log;
  double clock = 100.0;
  DrawList last_frame;

  double now() override { return clock; }
  std::vector<InputEvent> wait_events(std::optional<double> timeout) override {
    waits.push_back(timeout);
    if (waits.size() > 10000) return {{InputEvent::Kind::quit}};  // a spinning loop ends here
    if (!script.empty() && (!timeout || script.front().at <= clock + *timeout)) {
      clock = std::max(clock, script.front().at);
      InputEvent event = script.front().make ? script.front().make(*this) : script.front().event;
      script.pop_front();
      return {event};
    }
    if (!timeout) return {{InputEvent::Kind::quit}};  // nothing will ever come
    clock += *timeout;
    return {};
  }
  void present(const DrawList& frame) override {
    presented_at.push_back(clock);
    last_frame = frame;
  }
  void play_sound(std::uint32_t, const Asset& clip) override {
    played.push_back(std::filesystem::path(clip.file).filename().string());
  }
  void stop_sound(std::uint32_t) override {}
  std::filesystem::path data_folder() override { return {}; }
  void open_url(const std::string&) override {}
  void log_line(const std::string& line) override { log.push_back(line); }
};

class FrameLoopTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    content_ = new bw::testing::ContentFixture(bw::testing::scratch_folder("frame_loop"));
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(content_->root());
    delete content_;
  }
  SessionOptions options() const {
    SessionOptions o;
    o.content_root = content_->root().string();
    o.open_store = file_store_in(content_->root() / "data", FileStore::Writes::behind);
    o.seed = 3;
    return o;
  }
  static InputEvent tap(float x, float y) { return {InputEvent::Kind::tap, x, y}; }
  static bw::testing::ContentFixture* content_;
};

bw::testing::ContentFixture* FrameLoopTest::content_ = nullptr;

TEST_F(FrameLoopTest, IdleItSleepsUntilInputWithoutATimeout) {
  ScriptedFrontend frontend;
  frontend.script.push_back({105.0, {InputEvent::Kind::back}});
  EXPECT_EQ(run_app(frontend, options()), 0);
  // The first frame draws; the banner arrives a frame later and is drawn; then nothing is
  // due and the loop waits for input with no timeout until the back key quits the app.
  ASSERT_GE(frontend.waits.size(), 2u);
  EXPECT_FALSE(frontend.waits.back().has_value());
  EXPECT_LE(frontend.waits.size(), 4u) << "the loop woke up with nothing to do";
  EXPECT_EQ(frontend.presented_at.size(), 2u);
}

TEST_F(FrameLoopTest, AQuizWaitsOneSecondAsleepAndDrawsWhenTheTurnComes) {
  ScriptedFrontend frontend;
  // Into a listening quiz over "easy" by taps on the fixture's buttons (slots of 210 x 110).
  frontend.script.push_back({101.0, tap(210 + 100, 100 + 50)});  // start: btn_test
  frontend.script.push_back({102.0, tap(0 + 100, 100 + 50)});    // test_type: listen
  frontend.script.push_back({103.0, tap(0 + 100, 100 + 50)});    // test_menu: easy
  // The word spoken last is the target: tap the button that shows its picture.
  frontend.script.push_back({110.0, {}, [](const ScriptedFrontend& f) {
                               const std::string word =
                                   f.played.back().substr(0, f.played.back().find('.'));
                               for (const auto& item : f.last_frame.items) {
                                 if (item.name.rfind("btn_word", 0) == 0 &&
                                     std::filesystem::path(item.picture.name).filename() == word) {
                                   return tap(item.rect.centre_x(), item.rect.centre_y());
                                 }
                               }
                               ADD_FAILURE() << "no button shows word " << word;
                               return InputEvent{InputEvent::Kind::quit};
                             }});
  frontend.script.push_back({200.0, {InputEvent::Kind::quit}});
  EXPECT_EQ(run_app(frontend, options()), 0);

  // The answer at 110 showed the check mark; the next turn came exactly one second later,
  // and between the two nothing was drawn and the loop slept through the second.
  const auto drawn_in = [&](double from, double to) {
    int n = 0;
    for (const double t : frontend.presented_at) n += t > from && t < to;
    return n;
  };
  EXPECT_GE(drawn_in(109.999, 110.001), 1);
  EXPECT_EQ(drawn_in(110.001, 110.999), 0);
  EXPECT_GE(drawn_in(110.999, 111.001), 1);
  bool slept_a_second = false;
  for (const auto& wait : frontend.waits)
    slept_a_second = slept_a_second || (wait && *wait > 0.9 && *wait <= 1.0);
  EXPECT_TRUE(slept_a_second);
  int zero_waits = 0;
  for (const auto& wait : frontend.waits) zero_waits += wait && *wait == 0.0;
  EXPECT_LE(zero_waits, 4) << "the loop spun";
  EXPECT_LT(frontend.waits.size(), 30u);
  // Idle again at the end: a wait for input only.
  EXPECT_FALSE(frontend.waits.back().has_value());
}

TEST_F(FrameLoopTest, AMissingFirstSceneEndsTheRunWithAReason) {
  ScriptedFrontend frontend;
  EXPECT_EQ(run_app(frontend, options(), "no_such_scene"), 1);
  ASSERT_FALSE(frontend.log.empty());
  EXPECT_NE(frontend.log.back().find("no_such_scene"), std::string::npos);
}

// A page-like host: it draws and plays, but never waits; the test hands the loop its events
// and the time, as a browser's handlers and timers do.
class RecordingFrontend final : public Frontend {
 public:
  std::vector<DrawList> presented;
  std::vector<std::string> played;
  std::vector<std::uint32_t> stopped;
  void present(const DrawList& frame) override { presented.push_back(frame); }
  void play_sound(std::uint32_t, const Asset& clip) override {
    played.push_back(std::filesystem::path(clip.name).filename().string());
  }
  void stop_sound(std::uint32_t source) override { stopped.push_back(source); }
  void open_url(const std::string&) override {}
  void log_line(const std::string&) override {}
  std::optional<Size> screen_size() const override { return screen; }
  std::optional<Size> screen;  // none: a frontend without a screen
};

// A store that notes, at each flush of changed values, how many frames were on the screen.
class FlushNotingStore final : public KeyValueStore {
 public:
  FlushNotingStore(const RecordingFrontend& frontend, std::vector<std::size_t>& flushes)
      : frontend_(frontend), flushes_(flushes) {}
  std::int32_t stored_int(const std::string& key, std::int32_t fallback) const override {
    return memory_.stored_int(key, fallback);
  }
  void store_int(const std::string& key, std::int32_t value) override {
    memory_.store_int(key, value);
    changed_ = true;
  }
  std::map<std::string, std::int32_t> entries() const override { return memory_.entries(); }
  void flush() override {
    if (changed_) flushes_.push_back(frontend_.presented.size());
    changed_ = false;
  }

 private:
  const RecordingFrontend& frontend_;
  std::vector<std::size_t>& flushes_;
  MemoryStore memory_;
  bool changed_ = false;
};

TEST_F(FrameLoopTest, WhatAFrameStoresIsSavedOnceTheFrameIsOnTheScreen) {
  RecordingFrontend frontend;
  std::vector<std::size_t> flushes;
  SessionOptions o;
  o.content_root = content_->root().string();
  o.open_store = [&](const StoreLog&) {
    return std::make_unique<FlushNotingStore>(frontend, flushes);
  };
  Session session(o);
  AppLoop loop(session, frontend);
  // The start screen counts the visit: saved after its first frame, not before.
  ASSERT_TRUE(loop.start(100.0));
  EXPECT_EQ(session.store().at("Run_Counter"), 1);
  EXPECT_EQ(flushes, (std::vector<std::size_t>{1}));
  // A step that changes nothing stored saves nothing.
  loop.step({}, 100.0 + 1.0 / 60.0);
  EXPECT_EQ(flushes.size(), 1u);
}

class AppLoopTest : public FrameLoopTest {
 protected:
  AppLoopTest() : session_(session_options()), loop_(session_, frontend_) {}
  SessionOptions session_options() const {
    SessionOptions o;
    o.content_root = content_->root().string();
    o.seed = 5;
    return o;
  }
  // What one step did.
  struct Stepped {
    std::uint64_t frames;
    std::size_t presents;
    std::optional<double> wake;
  };
  Stepped step(std::vector<InputEvent> events, double now) {
    const std::uint64_t frames = session_.frame_count();
    const std::size_t presents = frontend_.presented.size();
    const auto wake = loop_.step(events, now);
    EXPECT_EQ(wake, loop_.next_wake());
    return {session_.frame_count() - frames, frontend_.presented.size() - presents, wake};
  }
  // Starts at 100 and lets the banner arrive, so that the start screen is idle.
  void start_idle() {
    ASSERT_TRUE(loop_.start(100.0));
    ASSERT_EQ(frontend_.presented.size(), 1u);
    ASSERT_TRUE(loop_.next_wake());
    step({}, *loop_.next_wake());
    ASSERT_FALSE(loop_.next_wake());
  }
  // Steps at each wake time until the loop sleeps (at most n steps).
  void run_until_idle(int n = 5) {
    for (int i = 0; i < n && loop_.next_wake(); ++i) step({}, *loop_.next_wake());
  }
  RecordingFrontend frontend_;
  Session session_;
  AppLoop loop_;
};

TEST_F(AppLoopTest, StartsDrawsTheBannerADisplayFrameLaterAndThenSleepsUntilInput) {
  ASSERT_TRUE(loop_.start(100.0));
  EXPECT_EQ(session_.scene_name(), "start");
  ASSERT_EQ(frontend_.presented.size(), 1u);
  EXPECT_FALSE(frontend_.presented[0].banner) << "the banner is fetched after the first frame";
  // The fetch is due at once, but frames come no faster than a display shows them.
  ASSERT_TRUE(loop_.next_wake());
  EXPECT_DOUBLE_EQ(*loop_.next_wake(), 100.0 + 1.0 / 60.0);

  const Stepped banner = step({}, 100.0 + 1.0 / 60.0);
  EXPECT_EQ(banner.frames, 1u);
  EXPECT_EQ(banner.presents, 1u);
  EXPECT_TRUE(frontend_.presented.back().banner);
  EXPECT_FALSE(banner.wake) << "nothing is due: only input can change anything";

  // Woken with nothing due (a stray timer, an event the app does not take): no frame, no
  // drawing.
  const Stepped idle = step({}, 150.0);
  EXPECT_EQ(idle.frames, 0u);
  EXPECT_EQ(idle.presents, 0u);
  EXPECT_FALSE(idle.wake);

  // A redraw (the page resized, the window exposed) draws again without running a frame.
  const Stepped redraw = step({{InputEvent::Kind::redraw}}, 151.0);
  EXPECT_EQ(redraw.frames, 0u);
  EXPECT_EQ(redraw.presents, 1u);
}

TEST_F(AppLoopTest, EveryInputRunsItsOwnFrameAndATapOnNothingDrawsNothing) {
  start_idle();
  // Two taps in one step: the first opens the quiz type menu, the second lands on it.
  const Stepped two = step({tap(210 + 100, 100 + 50), tap(0 + 100, 100 + 50)}, 101.0);
  EXPECT_EQ(two.frames, 2u);
  EXPECT_EQ(session_.scene_name(), "test_menu");
  EXPECT_EQ(two.presents, 1u) << "one drawing for the step, of the last state";

  const Stepped nothing = step({tap(1000, 1900)}, 102.0);
  EXPECT_EQ(nothing.frames, 1u);
  EXPECT_EQ(nothing.presents, 0u) << "nothing visible changed";
}

TEST_F(AppLoopTest, AfterARightAnswerItWakesExactlyWhenTheNextTurnIsDue) {
  start_idle();
  step({tap(210 + 100, 100 + 50)}, 101.0);  // start: btn_test
  step({tap(0 + 100, 100 + 50)}, 102.0);    // test_type: listen
  step({tap(0 + 100, 100 + 50)}, 103.0);    // test_menu: easy
  ASSERT_EQ(session_.scene_name(), "test_listen");
  run_until_idle();
  ASSERT_FALSE(frontend_.played.empty());
  ASSERT_FALSE(loop_.next_wake()) << "a quiz waits for the answer asleep";

  const std::string word = frontend_.played.back();
  std::optional<InputEvent> right;
  for (const auto& item : frontend_.presented.back().items) {
    if (item.name.rfind("btn_word", 0) == 0 &&
        std::filesystem::path(item.picture.name).filename() == word)
      right = tap(item.rect.centre_x(), item.rect.centre_y());
  }
  ASSERT_TRUE(right) << "no button shows word " << word;
  const Stepped answer = step({*right}, 110.0);
  EXPECT_EQ(answer.presents, 1u) << "the check mark";
  ASSERT_TRUE(answer.wake);
  EXPECT_NEAR(*answer.wake, 111.0, 1e-9);

  const Stepped early = step({}, 110.5);
  EXPECT_EQ(early.frames, 0u);
  EXPECT_EQ(early.presents, 0u);
  ASSERT_TRUE(early.wake);
  EXPECT_NEAR(*early.wake, 111.0, 1e-9);

  const std::size_t spoken = frontend_.played.size();
  const Stepped turn = step({}, 111.0);
  EXPECT_EQ(turn.frames, 1u);
  EXPECT_EQ(turn.presents, 1u);
  // The turn finishes in the frames that follow, at the display's pace; then it sleeps.
  EXPECT_GE(turn.wake.value_or(200.0), 111.0 + 1.0 / 60.0 - 1e-9);
  run_until_idle();
  EXPECT_FALSE(loop_.next_wake());
  EXPECT_EQ(frontend_.played.size(), spoken + 1) << "the next word is spoken";
}

TEST_F(AppLoopTest, TheBackKeyOnTheStartScreenFinishesTheLoop) {
  start_idle();
  const Stepped back = step({{InputEvent::Kind::back}, tap(210 + 100, 100 + 50)}, 101.0);
  EXPECT_TRUE(loop_.finished());
  EXPECT_TRUE(session_.quit_requested());
  EXPECT_EQ(back.frames, 1u) << "nothing runs after the app quit";
  EXPECT_EQ(back.presents, 0u);
  EXPECT_FALSE(back.wake);
  EXPECT_EQ(step({tap(210 + 100, 100 + 50)}, 102.0).frames, 0u);

  AppLoop other(session_, frontend_);
  EXPECT_TRUE(other.finished()) << "a loop that never started";
}

TEST_F(AppLoopTest, AQuitEventEndsItWithoutAFrame) {
  start_idle();
  const Stepped quit = step({{InputEvent::Kind::quit}, tap(210 + 100, 100 + 50)}, 101.0);
  EXPECT_TRUE(loop_.finished());
  EXPECT_EQ(quit.frames, 0u);
  EXPECT_EQ(session_.scene_name(), "start");
}

TEST_F(AppLoopTest, InTheBackgroundTheSoundStopsAndNoneStartsUntilTheAppIsBack) {
  start_idle();
  step({tap(210 + 100, 100 + 50)}, 101.0);  // start: btn_test
  step({tap(0 + 100, 100 + 50)}, 102.0);    // test_type: listen
  step({tap(0 + 100, 100 + 50)}, 103.0);    // test_menu: easy
  ASSERT_EQ(session_.scene_name(), "test_listen");
  run_until_idle();
  ASSERT_FALSE(frontend_.played.empty());
  const std::string word = frontend_.played.back();
  std::optional<InputEvent> right;
  for (const auto& item : frontend_.presented.back().items) {
    if (item.name.rfind("btn_word", 0) == 0 &&
        std::filesystem::path(item.picture.name).filename() == word)
      right = tap(item.rect.centre_x(), item.rect.centre_y());
  }
  ASSERT_TRUE(right) << "no button shows word " << word;

  frontend_.stopped.clear();
  const Stepped hidden = step({{InputEvent::Kind::background}}, 104.0);
  EXPECT_EQ(hidden.frames, 0u);
  EXPECT_FALSE(frontend_.stopped.empty()) << "the word being spoken stops";
  EXPECT_TRUE(session_.in_background());

  // The quiz goes on (a tap may still come, from a screen reader), but the next turn's word
  // is not heard while the app is away.
  const std::size_t spoken = frontend_.played.size();
  step({*right}, 105.0);
  run_until_idle();
  EXPECT_EQ(frontend_.played.size(), spoken) << "a sound played in the background";

  const Stepped back = step({{InputEvent::Kind::foreground}}, 110.0);
  EXPECT_FALSE(session_.in_background());
  EXPECT_EQ(back.presents, 1u) << "the app is drawn again when it comes back";
  // Back in the menu and into the quiz again: its first word is heard.
  step({{InputEvent::Kind::back}}, 111.0);
  ASSERT_EQ(session_.scene_name(), "test_menu");
  step({tap(0 + 100, 100 + 50)}, 112.0);
  run_until_idle();
  EXPECT_GT(frontend_.played.size(), spoken);
}

TEST_F(FrameLoopTest, GoingToTheBackgroundSavesWhatTheStoreHolds) {
  RecordingFrontend frontend;
  std::vector<std::size_t> flushes;
  SessionOptions o;
  o.content_root = content_->root().string();
  o.open_store = [&](const StoreLog&) {
    return std::make_unique<FlushNotingStore>(frontend, flushes);
  };
  Session session(o);
  session.open("start");
  session.set_stored("Run_Counter", 40);
  EXPECT_TRUE(flushes.empty()) << "with no frame shown, nothing was saved yet";
  session.enter_background();
  EXPECT_EQ(flushes.size(), 1u) << "the system may end a backgrounded app without a word";
}

}  // namespace
}  // namespace bw::engine

namespace bw::engine {
namespace {

// A phone of 19.5:9 and its window turned and resized: whichever frontend, the loop makes the
// scene follow the screen's shape, from the first frame on.
TEST_F(AppLoopTest, TheSceneGrowsToATallScreenFromTheFirstFrameAndFollowsItsChanges) {
  frontend_.screen = Size{1080, 2340};
  ASSERT_TRUE(loop_.start(100.0));
  ASSERT_EQ(frontend_.presented.size(), 1u);
  EXPECT_EQ(frontend_.presented[0].size, (Size{1080, 2340})) << "grown before it is drawn";

  frontend_.screen = Size{720, 1280};  // the scene's own shape
  const Stepped back = step({{InputEvent::Kind::redraw}}, 101.0);
  EXPECT_EQ(back.presents, 1u);
  EXPECT_EQ(frontend_.presented.back().size, (Size{1080, 1920}));

  frontend_.screen = Size{2340, 1080};  // landscape: the scene keeps its shape, letterboxed
  step({{InputEvent::Kind::redraw}}, 102.0);
  EXPECT_EQ(frontend_.presented.back().size, (Size{1080, 1920}));

  // The next scene opens at the shape in force.
  frontend_.screen = Size{1080, 2400};
  step({{InputEvent::Kind::redraw}}, 103.0);
  // The controls are where the grown scene draws them, before any frame ran.
  Rect quiz;
  for (const Control& control : session_.controls()) {
    if (control.object == "btn_test") quiz = control.rect;
  }
  EXPECT_EQ(quiz, (Rect{210, 100 + 240, 200, 100})) << "the body moved down by half the growth";
  step({tap(quiz.centre_x(), quiz.centre_y())}, 104.0);
  ASSERT_EQ(session_.scene_name(), "test_type");
  EXPECT_EQ(frontend_.presented.back().size, (Size{1080, 2400}));
}

TEST_F(AppLoopTest, WithoutAScreenTheScenesKeepTheirOwnShape) {
  ASSERT_TRUE(loop_.start(100.0));
  EXPECT_EQ(frontend_.presented[0].size, (Size{1080, 1920}));
  frontend_.screen = Size{0, 0};  // a window not yet mapped
  step({{InputEvent::Kind::redraw}}, 101.0);
  EXPECT_EQ(frontend_.presented.back().size, (Size{1080, 1920}));
}

}  // namespace
}  // namespace bw::engine

namespace bw::engine {
namespace {

// A store found damaged is set aside as the session opens, before the loop gives it its
// frontend: the window's log (and the page's) still hears of it.
TEST_F(FrameLoopTest, WhatTheSessionLoggedBeforeItHadAFrontendReachesTheFrontendsLog) {
  SessionOptions o = options();
  o.open_store = [](const StoreLog& log) -> std::unique_ptr<KeyValueStore> {
    log("store: the value of \"Run_Counter\" is not a 32-bit integer");
    return std::make_unique<MemoryStore>();
  };
  Session session(o);
  ScriptedFrontend frontend;
  AppLoop loop(session, frontend);
  EXPECT_EQ(
      frontend.log,
      (std::vector<std::string>{"store: the value of \"Run_Counter\" is not a 32-bit integer"}));
  ASSERT_TRUE(loop.start(100.0));
  EXPECT_EQ(std::count(frontend.log.begin(), frontend.log.end(), frontend.log.front()), 1)
      << "said once";
}

}  // namespace
}  // namespace bw::engine
