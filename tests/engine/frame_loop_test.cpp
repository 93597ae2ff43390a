#include "engine/frame_loop.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "engine/content_fixture.h"
#include "engine/frontend.h"

namespace bw::engine {
namespace {

// A frontend on a clock that moves only when the loop waits: each wait records what the
// loop asked for and then jumps the clock to the next scripted event or to the timeout.
class ScriptedFrontend final : public Frontend {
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
  void play_sound(std::uint32_t, const std::filesystem::path& file) override {
    played.push_back(file.filename().string());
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
  AppOptions options() const {
    AppOptions o;
    o.content_dir = content_->root().string();
    o.data_dir = (content_->root() / "data").string();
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
  frontend.script.push_back(
      {110.0, {}, [](const ScriptedFrontend& f) {
         const std::string word = f.played.back().substr(0, f.played.back().find('.'));
         for (const auto& item : f.last_frame.items) {
           if (item.name.rfind("btn_word", 0) == 0 && item.picture.stem() == word) {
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

}  // namespace
}  // namespace bw::engine
