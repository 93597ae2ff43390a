// Moves between scenes: the menus, the body-system buttons and the two back maps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller/scene_bindings.h"
#include "state/global_values.h"
#include "support/session_test.h"

namespace bw {
namespace {

using test::Lines;

// Opens one scene at a time in a test session, acts on it by key, tap or named call, and compares
// the click, scene and quit entries recorded since then with an expected list. enter() gives each
// table row the same start: it resets the run state, starts a session, and only then writes the
// chosen set and test type, so both are in place when the scene opens. moves() hands over the
// entries gathered so far, and a second call in the same test lists only what came after the
// first. The order inside a list matters, since a click comes before the scene it leads to.
class Navigation : public test::SessionTest {
 protected:
  // Opens the scene on a fresh launch with the given set and test type chosen.
  void enter(const char* scene, const char* set = "", const char* test_type = "") {
    GlobalValues::reset_run_state();
    start_session();
    GlobalValues::selected_set_name = set;
    GlobalValues::selected_test_type = test_type;
    open_quietly(scene);
  }
  Lines moves() { return take({"click", "scene", "quit"}); }
};

// The two expected lists differ on purpose. On learn_menu the key gives a click and then start,
// while the button gives start alone; on test_bones the key does nothing, while the button returns
// to test_menu.
TEST_F(Navigation, BackKeyAndBackButtonFollowTheirOwnMaps) {
  struct Case {
    const char* scene;
    const char* set;
    const char* test_type;
    Lines key;
    Lines button;
  };
  const Case cases[] = {
      {"start", "", "", {"quit"}, {}},
      {"learn_menu", "", "", {"click", "scene start"}, {"scene start"}},
      {"learn", "hard", "", {"scene learn_menu"}, {"scene learn_menu"}},
      {"learn_bones", "bones", "", {"scene learn_menu"}, {"scene learn_menu"}},
      {"learn_reproductive", "reproductive", "", {"scene learn_menu"}, {"scene learn_menu"}},
      {"test_type", "", "", {"click", "scene start"}, {"scene start"}},
      {"test_menu", "", "listen", {"scene test_type"}, {"scene test_type"}},
      {"test_listen", "easy", "listen", {"scene test_menu"}, {"scene test_menu"}},
      {"test_read", "hard", "read", {"scene test_menu"}, {"scene test_menu"}},
      {"test_bones", "bones", "read", {}, {"scene test_menu"}},
      {"test_muscles", "muscles", "listen", {}, {"scene test_menu"}},
      {"test_handfoot", "handfoot", "read", {}, {"scene test_menu"}},
      {"rate", "", "", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    // The key in the very first frame of the scene acts on that scene's own name.
    enter(c.scene, c.set, c.test_type);
    session().back();
    EXPECT_EQ(moves(), c.key) << "back key";
    // Going back must leave the test type as it was, since the picture buttons of test_menu choose
    // their quiz by it.
    EXPECT_EQ(GlobalValues::selected_test_type, c.test_type);

    // The key may already have left the scene, so the row is entered afresh before the button is
    // tried.
    enter(c.scene, c.set, c.test_type);
    ASSERT_TRUE(session().tap("btn_back"));
    EXPECT_EQ(moves(), c.button) << "back button";
    EXPECT_EQ(GlobalValues::selected_test_type, c.test_type);
  }
}

TEST_F(Navigation, UnlistedSceneHasNoBackMove) {
  add_scene(test::bare_scene_json("credits", {}));
  open_quietly("credits");
  session().back();
  // The scene is built with an empty button list, so the handler is called by name instead of
  // through a tap.
  session().call("back_button_click");
  EXPECT_EQ(moves(), Lines{});
  EXPECT_FALSE(session().quit_requested());
}

TEST_F(Navigation, HoldingTheBackKeyMakesOneMove) {
  enter("test_menu", "", "read");
  session().back();
  EXPECT_EQ(session().scene_name(), "test_type");
  // If the held key counted again, test_type would go back in its turn and add a click and "scene
  // start" to the list.
  session().frames(3);  // the key is seen only in the frame in which it went down
  EXPECT_EQ(moves(), (Lines{"scene test_type"}));
}

TEST_F(Navigation, BackKeyClicksEvenWithTheSoundOff) {
  enter("learn_menu");
  GlobalValues::sound_status = 0;
  session().back();
  EXPECT_EQ(moves(), (Lines{"click", "scene start"}));
}

// The scene name is the menu's side joined to the set, not to the button's name: btn_skeletal
// opens learn_bones from learn_menu and test_bones from test_menu. Ten buttons on two menus make
// twenty cases.
TEST_F(Navigation, BodySystemButtonsOpenTheirSetFromEitherMenu) {
  struct Case {
    const char* button;
    const char* set;
  };
  const Case cases[] = {
      {"btn_muscular", "muscles"},          {"btn_skeletal", "bones"},
      {"btn_circulatory", "circulatory"},   {"btn_digestive", "digestive"},
      {"btn_respiratory", "respiratory"},   {"btn_nervous", "nervous"},
      {"btn_reproductive", "reproductive"}, {"btn_urinary", "urinary"},
      {"btn_lymphatic", "lymphatic"},       {"btn_endocrine", "endocrine"},
  };
  for (const auto& c : cases) {
    for (const char* menu : {"learn_menu", "test_menu"}) {
      SCOPED_TRACE(std::string(menu) + " " + c.button);
      enter(menu, "", "listen");
      // Exactly one handler is expected, as a second would act on the same tap again.
      EXPECT_EQ(view(c.button).handlers, 1u);
      ASSERT_TRUE(session().tap(c.button));
      const std::string side = std::string(menu) == "learn_menu" ? "learn_" : "test_";
      EXPECT_EQ(moves(), (Lines{"scene " + side + c.set}));
      EXPECT_EQ(GlobalValues::selected_set_name, c.set);
    }
  }
}

TEST_F(Navigation, BodySystemButtonsElsewhereGetNoHandler) {
  std::vector<std::string> buttons;
  buttons.reserve(std::size(menu_buttons));
  // The names come from the menu_buttons table itself, so a button added there is also placed in
  // this scene.
  for (const MenuButton& entry : menu_buttons) buttons.emplace_back(entry.object);
  add_scene(test::bare_scene_json("credits", buttons));
  open_quietly("credits");
  EXPECT_EQ(view("btn_skeletal").handlers, 0u);
  // The tap itself must succeed, which shows that the empty list below comes from the missing
  // handler and not from a missed button.
  ASSERT_TRUE(session().tap("btn_skeletal"));
  EXPECT_EQ(moves(), Lines{});
}

TEST_F(Navigation, MenusWithoutBodySystemButtonsStillWork) {
  test::SceneOptions no_buttons;
  no_buttons.body_buttons = false;
  add_scene(test::scene_json("learn_menu", no_buttons));
  open_quietly("learn_menu");
  ASSERT_TRUE(session().tap("btn_handfoot"));
  EXPECT_EQ(moves(), (Lines{"scene learn_handfoot"}));
}

// The same call does different things by scene: on learn_menu it opens the diagram scene named by
// the argument, on some others it steps back whatever the argument is, and on the rest it stays.
// From learn, "muscles" leads to learn_menu, not to learn_muscles.
TEST_F(Navigation, LoadLearnAdvancedStoresTheSetAndStepsByTheScene) {
  struct Case {
    const char* scene;
    const char* scene_set;
    const char* test_type;
    const char* arg;
    Lines moves;
  };
  const Case cases[] = {
      {"learn_menu", "", "", "bones", {"scene learn_bones"}},
      {"learn_menu", "", "", "handfoot", {"scene learn_handfoot"}},
      {"learn_menu", "", "", "easy", {}},  // a picture set is not a diagram scene
      {"learn_menu", "", "", "Bones", {}},
      {"learn_menu", "", "", "", {}},
      {"learn", "hard", "", "muscles", {"scene learn_menu"}},
      {"test_type", "", "", "bones", {"scene start"}},  // no click on this way back
      {"test_menu", "", "read", "bones", {"scene test_type"}},
      {"test_listen", "easy", "listen", "x", {"scene test_menu"}},
      {"test_read", "easy", "read", "x", {"scene test_menu"}},
      {"start", "", "", "bones", {}},
      {"learn_bones", "bones", "", "muscles", {}},
      {"test_bones", "bones", "read", "muscles", {}},
      {"rate", "", "", "bones", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " with \"" + c.arg + "\"");
    enter(c.scene, c.scene_set, c.test_type);
    session().call("load_learn_advanced", std::string(c.arg));
    EXPECT_EQ(moves(), c.moves);
    // The argument is stored even where no move follows, as with "easy", "Bones" or the empty name
    // on learn_menu.
    EXPECT_EQ(GlobalValues::selected_set_name, c.arg);
    EXPECT_EQ(GlobalValues::selected_test_type, c.test_type);
  }
}

TEST_F(Navigation, PictureQuizOpensByTheChosenTestType) {
  struct Case {
    const char* test_type;
    Lines moves;
  };
  const Case cases[] = {
      {"listen", {"scene test_listen"}},
      {"read", {"scene test_read"}},
      {"", {}},  // no test type chosen yet
      {"Listen", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.test_type);
    enter("test_menu", "", c.test_type);
    ASSERT_TRUE(session().tap("btn_easy"));
    EXPECT_EQ(moves(), c.moves);
    // The set is stored in all four rows, including the two where the test type matches no quiz
    // and the menu stays open.
    EXPECT_EQ(GlobalValues::selected_set_name, "easy");
  }
}

TEST_F(Navigation, ForwardMovesFromStartToTheQuizzes) {
  open_quietly("start");
  ASSERT_TRUE(session().tap("btn_test"));
  ASSERT_TRUE(session().tap("btn_type_read"));
  EXPECT_EQ(GlobalValues::selected_test_type, "read");
  ASSERT_TRUE(session().tap("btn_hard"));
  EXPECT_EQ(moves(), (Lines{"scene test_type", "scene test_menu", "scene test_read"}));
  // Back to the menu and into the same kind of quiz again.
  session().back();
  // No type is chosen again here: "read" has outlived the way back, so the medium set opens
  // test_read directly.
  ASSERT_TRUE(session().tap("btn_medium"));
  EXPECT_EQ(moves(), (Lines{"scene test_menu", "scene test_read"}));
  session().back();
  ASSERT_TRUE(session().tap("btn_handfoot"));
  // A diagram quiz is named by its set, so "read" does not show in the scene name as it does for
  // the picture sets.
  EXPECT_EQ(moves(), (Lines{"scene test_menu", "scene test_handfoot"}));
  EXPECT_EQ(GlobalValues::selected_set_name, "handfoot");
}

TEST_F(Navigation, ForwardMovesFromStartToLearning) {
  open_quietly("start");
  ASSERT_TRUE(session().tap("btn_learn"));
  ASSERT_TRUE(session().tap("btn_medium"));
  EXPECT_EQ(GlobalValues::selected_set_name, "medium");
  // This goes from learn straight to start, past learn_menu, and it clicks, unlike the forward
  // taps before it.
  session().call("load_start_menu");
  EXPECT_EQ(moves(), (Lines{"scene learn_menu", "scene learn", "click", "scene start"}));
}

TEST_F(Navigation, AdvancedTestSceneIsBuiltFromAnyName) {
  open_quietly("test_menu");
  session().call("load_advanced_test_scene", std::string("urinary"));
  EXPECT_EQ(moves(), (Lines{"scene test_urinary"}));
  EXPECT_EQ(GlobalValues::selected_set_name, "urinary");
}

TEST_F(Navigation, QuitEndsTheApp) {
  open_quietly("learn_menu");
  ASSERT_TRUE(session().tap("btn_quit"));
  EXPECT_TRUE(session().quit_requested());
  // The list holds the quit entry alone, so quitting neither clicks nor opens another scene first.
  EXPECT_EQ(moves(), (Lines{"quit"}));
}

}  // namespace
}  // namespace bw
