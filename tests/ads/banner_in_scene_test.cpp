// The banner component in its scene: loaded by every set-up of the start screen and
// destroyed when the start screen goes.

#include <gtest/gtest.h>

#include "state/global_values.h"
#include "support/session_test.h"

namespace bw {
namespace {

using test::Lines;

class BannerInScene : public test::SessionTest {};

TEST_F(BannerInScene, EveryEntryIntoStartLoadsABannerAndLeavingDestroysIt) {
  for (int visit = 1; visit <= 3; ++visit) {
    SCOPED_TRACE(visit);
    session().open("start");
    EXPECT_EQ(take({"log"}), (Lines{"log Creating banner view", "log Loading banner ad."}));
    ASSERT_TRUE(session().tap("btn_learn"));
    // The view goes with its scene: no banner is left behind for the next visit.
    EXPECT_EQ(take({"log"}), (Lines{"log Destroying banner ad."}));
  }
}

TEST_F(BannerInScene, BannerIsAskedForEvenWhenTheRatingScreenReplacesStart) {
  session().set_stored("Run_Counter", 14);
  session().open("start");
  session().frames(1);
  ASSERT_EQ(session().scene_name(), "rate");
  EXPECT_EQ(take({"log"}), (Lines{"log Creating banner view", "log Loading banner ad.",
                                  "log Destroying banner ad."}));
}

TEST_F(BannerInScene, SceneControlsReachTheComponent) {
  session().open("start");
  take();
  session().call("LoadAd");
  EXPECT_EQ(take({"log"}), (Lines{"log Loading banner ad."}));
  session().call("CreateBannerView");
  EXPECT_EQ(take({"log"}), (Lines{"log Creating banner view", "log bannerview destroyed",
                                  "log Destroying banner ad."}));
  session().call("DestroyAd");
  session().call("DestroyAd");
  EXPECT_EQ(take({"log"}), (Lines{"log Destroying banner ad."}));
  // A component without a view leaves its scene without a word.
  ASSERT_TRUE(session().tap("btn_test"));
  EXPECT_EQ(take({"log"}), Lines{});
}

TEST_F(BannerInScene, StartWithoutABannerComponentStillCountsTheVisit) {
  add_scene(test::bare_scene_json("start", {"btn_sound_on", "btn_sound_off"}));
  session().open("start");
  EXPECT_EQ(take({"log"}), Lines{});
  EXPECT_EQ(session().store().at("Run_Counter"), 1);
}

TEST_F(BannerInScene, OtherScenesLeaveTheBannerAlone) {
  GlobalValues::selected_set_name = "hard";
  for (const char* scene : {"learn_menu", "learn", "test_type", "rate"}) {
    session().open(scene);
    EXPECT_EQ(take({"log"}), Lines{}) << scene;
  }
}

}  // namespace
}  // namespace bw
