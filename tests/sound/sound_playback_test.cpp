// Speaking words, the click sound and the sound switch.

#include <gtest/gtest.h>

#include <string>

#include "state/global_values.h"
#include "support/session_test.h"

namespace bw {
namespace {

using test::Lines;

// The sound tests compare the ordered record of what the audio source was told to do, so a missing
// stop or an extra play fails them.
class SoundPlayback : public test::SessionTest {
 protected:
  // Taking also empties the record, so each call gives only what happened since the last one.
  // Lines of other kinds, such as scene changes, are left out.
  Lines audio() { return take({"stop", "play", "click"}); }
};

TEST_F(SoundPlayback, WordsAreLoadedFromTheSoundTreeAndCutOffWhatWasPlaying) {
  GlobalValues::selected_set_name = "bones";
  session().open("learn_bones");
  // Opening the diagram screen speaks word 1 without a tap.
  EXPECT_EQ(audio(), (Lines{"stop", "play sounds/bones/1"}));
  session().call("play_word", 12);
  // Both calls lead to the same steps: stop the source, then play the file of the selected set
  // with that number.
  session().call("play_audio_by_id", 10);
  EXPECT_EQ(audio(), (Lines{"stop", "play sounds/bones/12", "stop", "play sounds/bones/10"}));
}

TEST_F(SoundPlayback, TheSwitchMutesWordsExceptInTheListenQuiz) {
  struct Case {
    const char* scene;
    const char* set;
    const char* test_type;
  };
  const Case cases[] = {
      {"learn_bones", "bones", ""},      {"learn", "easy", ""},      {"test_read", "easy", "read"},
      {"test_listen", "easy", "listen"}, {"learn_menu", "easy", ""},
  };
  for (const auto& c : cases) {
    for (const int sound : {1, 0}) {
      SCOPED_TRACE(std::string(c.scene) + (sound == 1 ? " sound on" : " sound off"));
      GlobalValues::reset_run_state();
      start_session();
      GlobalValues::selected_set_name = c.set;
      GlobalValues::selected_test_type = c.test_type;
      open_quietly(c.scene);
      // The switch is set after the scene has opened, so only the play_word call below is
      // measured.
      GlobalValues::sound_status = sound;
      session().call("play_word", 3);
      // With the sound off only the listen quiz still speaks, as its question is the spoken word.
      const bool spoken = sound == 1 || std::string(c.scene) == "test_listen";
      // A muted word leaves the source alone: whatever it plays goes on.
      EXPECT_EQ(audio(),
                spoken ? (Lines{"stop", "play sounds/" + std::string(c.set) + "/3"}) : Lines{});
    }
  }
}

TEST_F(SoundPlayback, AMissingSoundStopsTheSourceAndPlaysNothing) {
  start_session(1, /*assets_exist=*/false);
  GlobalValues::selected_set_name = "hard";
  open_quietly("learn_menu");
  session().call("play_word", 4);
  // A play line without a path means that no clip was found. The stop comes first all the same, so
  // the word before it is cut off.
  EXPECT_EQ(audio(), (Lines{"stop", "play"}));
}

TEST_F(SoundPlayback, TheClickIgnoresTheSwitch) {
  open_quietly("learn_menu");
  GlobalValues::sound_status = 0;
  session().call("button_sound");
  // The click has a line of its own and no path, unlike a word.
  EXPECT_EQ(audio(), (Lines{"stop", "click"}));
}

TEST_F(SoundPlayback, WithoutAClickClipTheSourceIsOnlyStopped) {
  test::SceneOptions silent;
  silent.click_sound = false;
  // The changed scene must be added before it is opened.
  add_scene(test::scene_json("test_type", silent));
  open_quietly("test_type");
  session().call("button_sound");
  EXPECT_EQ(audio(), (Lines{"stop", "play"}));
}

TEST_F(SoundPlayback, SwitchFlipsItsButtonsAndTheListenButton) {
  struct Case {
    const char* test_type;
    // Whether the listen button is back once the sound is on again: yes while learning and in the
    // listen quiz, no in the reading quiz.
    bool listen_after_on;
  };
  const Case cases[] = {{"", true}, {"listen", true}, {"read", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.test_type);
    GlobalValues::reset_run_state();
    start_session();
    GlobalValues::selected_set_name = "bones";
    GlobalValues::selected_test_type = c.test_type;
    open_quietly("learn_bones");

    // Each button shows the present state, so tapping "on" turns the sound off and brings up the
    // other button.
    ASSERT_TRUE(session().tap("btn_sound_on"));
    EXPECT_EQ(GlobalValues::sound_status, 0);
    EXPECT_FALSE(active("btn_sound_on"));
    EXPECT_TRUE(active("btn_sound_off"));
    EXPECT_FALSE(active("btn_listen"));

    ASSERT_TRUE(session().tap("btn_sound_off"));
    EXPECT_EQ(GlobalValues::sound_status, 1);
    EXPECT_TRUE(active("btn_sound_on"));
    EXPECT_FALSE(active("btn_sound_off"));
    // Turning the sound on does not simply undo turning it off: in the reading quiz the listen
    // button stays hidden.
    EXPECT_EQ(active("btn_listen"), c.listen_after_on);
    // Switching neither stops nor starts a sound.
    EXPECT_EQ(audio(), Lines{});
  }
}

TEST_F(SoundPlayback, SwitchWithoutAListenButtonFlipsOnlyItsOwnButtons) {
  // The start scene has no listen button, so the switch must work without one.
  open_quietly("start");
  ASSERT_TRUE(session().tap("btn_sound_on"));
  EXPECT_FALSE(active("btn_sound_on"));
  EXPECT_TRUE(active("btn_sound_off"));
  EXPECT_EQ(GlobalValues::sound_status, 0);
}

TEST_F(SoundPlayback, SwitchHoldsAcrossScenesButNotAcrossLaunches) {
  open_quietly("start");
  ASSERT_TRUE(session().tap("btn_sound_on"));
  // The next scene has to set its own two buttons from sound_status when it opens.
  ASSERT_TRUE(session().tap("btn_learn"));
  EXPECT_FALSE(active("btn_sound_on"));
  EXPECT_TRUE(active("btn_sound_off"));

  // The switch is not kept in the store as the visit counter is, so a new run begins with the
  // sound on.
  restart();
  open_quietly("start");
  EXPECT_EQ(GlobalValues::sound_status, 1);
  EXPECT_TRUE(active("btn_sound_on"));
  EXPECT_FALSE(active("btn_sound_off"));
}

TEST_F(SoundPlayback, ListenRepeatsTheQuizTarget) {
  GlobalValues::selected_set_name = "medium";
  GlobalValues::selected_test_type = "listen";
  open_quietly("test_listen");
  GlobalValues::sound_status = 0;  // the listen quiz speaks regardless
  ASSERT_TRUE(session().tap("btn_listen"));
  // The target is drawn at random, so the expected path is built from the controller's own value.
  EXPECT_EQ(audio(),
            (Lines{"stop", "play sounds/medium/" + std::to_string(controller().target())}));
}

}  // namespace
}  // namespace bw
