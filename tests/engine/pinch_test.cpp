/*
 * Feeds finger positions to PinchTracker, which answers with steps of a from point, a to point and
 * a zoom factor, and to PointerGestures, which answers with tap and zoom events. One finger pans
 * and two pinch about their centre. Each step starts where the one before left off, so the order
 * of the calls matters.
 */
#include "engine/run/pinch.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/run/tap.h"

namespace bw::engine {
namespace {

TEST(PinchTrackerTest, TwoFingersSpreadingApartZoomAboutTheirCentre) {
  PinchTracker pinch;
  EXPECT_FALSE(pinch.press(1, {400, 900}));
  EXPECT_TRUE(pinch.press(2, {600, 900}));
  // The centre goes from (400 + 600) / 2 = 500 to (400 + 800) / 2 = 600, and the distance from 200
  // to 400, hence the factor 2.
  const auto step = pinch.move(2, {800, 900});
  ASSERT_TRUE(step);
  EXPECT_EQ(step->from, (Point{500, 900}));
  EXPECT_EQ(step->to, (Point{600, 900}));
  EXPECT_FLOAT_EQ(step->factor, 2.0f);
  // The other finger's move goes on from where the first left the pinch.
  const auto next = pinch.move(1, {200, 900});
  // The distance grows from 400 to 800 - 200 = 600, hence 1.5.
  ASSERT_TRUE(next);
  EXPECT_EQ(next->from, (Point{600, 900}));
  EXPECT_FLOAT_EQ(next->factor, 1.5f);
}

TEST(PinchTrackerTest, OneFingerDragsOnlyPastTheTapSlopAndAfterAPinchAtOnce) {
  PinchTracker pinch;
  pinch.press(1, {500, 900});
  // A move of exactly tap_slop still counts as jitter; the drag starts beyond it.
  EXPECT_FALSE(pinch.move(1, {500 + tap_slop, 900})) << "a tap's jitter is no drag";
  const auto drag = pinch.move(1, {500 + tap_slop + 10, 900});
  ASSERT_TRUE(drag);
  // From where it went down: what lay under the finger stays under it.
  EXPECT_EQ(drag->from, (Point{500, 900}));
  EXPECT_FLOAT_EQ(drag->factor, 1.0f);
  pinch.release(1);
  EXPECT_FALSE(pinch.move(1, {700, 900})) << "a pointer that is up moves nothing";

  pinch.press(1, {400, 900});
  pinch.press(2, {600, 900});
  pinch.release(2);
  // The finger left over from a pinch need not leave the slop first: a move of 5 is reported at
  // once.
  const auto after = pinch.move(1, {405, 900});
  ASSERT_TRUE(after);
  EXPECT_EQ(after->to, (Point{405, 900}));
}

TEST(PinchTrackerTest, AThirdFingerAndCancelledOnesAreIgnored) {
  PinchTracker pinch;
  pinch.press(1, {400, 900});
  pinch.press(2, {600, 900});
  // Still true, as the first two fingers are down; the third is not followed, which its move
  // shows.
  EXPECT_TRUE(pinch.press(3, {100, 100}));
  EXPECT_FALSE(pinch.move(3, {50, 50}));
  pinch.cancel();
  EXPECT_FALSE(pinch.move(1, {900, 900}));
  EXPECT_FALSE(pinch.press(2, {600, 900})) << "a new press after a cancel is one finger";
}

TEST(PointerGesturesTest, ATapIsStillATapAndTwoFingersMakeNone) {
  const Size scene{1080, 1920};
  struct Step {
    enum { down, move, up } what;
    std::int64_t pointer;
    Point at;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<InputEvent::Kind> out;
  };
  using Kind = InputEvent::Kind;
  // In the last case finger 3 comes down once both pinch fingers are up, so its tap counts again.
  const Case cases[] = {
      {"a finger down and up in place",
       {{Step::down, 1, {500, 900}}, {Step::up, 1, {505, 900}}},
       {Kind::tap}},
      {"a finger that drags pans and does not tap",
       {{Step::down, 1, {500, 900}}, {Step::move, 1, {600, 900}}, {Step::up, 1, {600, 900}}},
       {Kind::zoom}},
      {"two fingers that touch and lift without moving: no tap of either",
       {{Step::down, 1, {500, 900}},
        {Step::down, 2, {600, 900}},
        {Step::up, 2, {600, 900}},
        {Step::up, 1, {500, 900}}},
       {}},
      {"a pinch, then a tap",
       {{Step::down, 1, {500, 900}},
        {Step::down, 2, {600, 900}},
        {Step::move, 2, {700, 900}},
        {Step::up, 1, {500, 900}},
        {Step::up, 2, {700, 900}},
        {Step::down, 3, {300, 300}},
        {Step::up, 3, {300, 300}}},
       {Kind::zoom, Kind::tap}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // New for each case, so no finger of one case is still down in the next.
    PointerGestures gestures;
    std::vector<Kind> got;
    for (const Step& step : c.steps) {
      std::optional<InputEvent> event;
      if (step.what == Step::down) gestures.press(step.pointer, step.at);
      if (step.what == Step::move) event = gestures.move(step.pointer, step.at);
      if (step.what == Step::up) event = gestures.release(step.pointer, step.at, scene);
      if (event) got.push_back(event->kind);
    }
    EXPECT_EQ(got, c.out);
  }
}

}  // namespace
}  // namespace bw::engine
