/*
 * Plays lists of presses, releases and cancels into a tap tracker and compares the taps that come
 * out with the expected ones. A tap is decided at the release but reported at the point of the
 * press. One tracker lives through a whole case, so later steps show what earlier ones left
 * behind.
 */
#include "engine/run/tap.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace bw::engine {
namespace {

const Size scene{1080, 1920};

struct Step {
  enum { down, up, cancel } what;
  std::int64_t pointer = 1;
  // The defaults let a cancel be written as its kind alone, since it uses neither pointer nor
  // point.
  Point at{};
};

struct TapCase {
  const char* what;
  std::vector<Step> steps;
  std::vector<Point> taps;  // what the releases report, in order
};

// The slop limit is inclusive: a release tap_slop away still taps, one unit more does not. The
// scene spans x from 0 up to but not including 1080.
const TapCase tap_cases[] = {
    {"a press and a release in place tap where it went down",
     {{Step::down, 1, {500, 900}}, {Step::up, 1, {510, 905}}},
     {{500, 900}}},
    {"a release just within the slop still taps",
     {{Step::down, 1, {500, 900}}, {Step::up, 1, {500 + tap_slop, 900}}},
     {{500, 900}}},
    {"one moved past the slop is a drag, no tap",
     {{Step::down, 1, {500, 900}}, {Step::up, 1, {500 + tap_slop + 1, 900}}},
     {}},
    {"a press on the bars beside the scene is no tap, though it ends on it",
     {{Step::down, 1, {-10, 900}}, {Step::up, 1, {5, 900}}},
     {}},
    {"the scene's right edge lies outside it",
     {{Step::down, 1, {1080, 900}}, {Step::up, 1, {1080, 900}}},
     {}},
    {"a second pointer while one is down is ignored, both its press and its release",
     {{Step::down, 1, {500, 900}},
      {Step::down, 2, {100, 100}},
      {Step::up, 2, {100, 100}},
      {Step::up, 1, {500, 900}}},
     {{500, 900}}},
    {"a release without a press is nothing", {{Step::up, 1, {500, 900}}}, {}},
    {"a cancelled press is no tap, and the next press taps again",
     {{Step::down, 1, {500, 900}},
      {Step::cancel},
      {Step::up, 1, {500, 900}},
      {Step::down, 1, {20, 30}},
      {Step::up, 1, {20, 30}}},
     {{20, 30}}},
    {"the same pointer pressed again starts over",
     {{Step::down, 1, {500, 900}}, {Step::down, 1, {20, 30}}, {Step::up, 1, {20, 30}}},
     {{20, 30}}},
};

class TapTrackerTest : public testing::TestWithParam<TapCase> {};

TEST_P(TapTrackerTest, CountsTapsAsEveryFrontendDoes) {
  const TapCase& c = GetParam();
  TapTracker taps;
  std::vector<Point> got;
  for (const Step& step : c.steps) {
    switch (step.what) {
      case Step::down:
        taps.press(step.pointer, step.at);
        break;
      case Step::up:
        // A release that makes no tap returns an empty optional and adds nothing, so a case with
        // no taps expects an empty list.
        if (const auto tap = taps.release(step.pointer, step.at, scene)) got.push_back(*tap);
        break;
      case Step::cancel:
        taps.cancel();
        break;
    }
  }
  EXPECT_EQ(got, c.taps) << c.what;
  // Holds for drags and cancelled presses too; a pointer left behind would make the tracker ignore
  // the next finger.
  EXPECT_FALSE(taps.pointer()) << "every press ends with its release";
}

INSTANTIATE_TEST_SUITE_P(Taps, TapTrackerTest, testing::ValuesIn(tap_cases));

}  // namespace
}  // namespace bw::engine
