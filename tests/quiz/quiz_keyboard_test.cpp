// The quizzes answered from the keyboard: where the focus goes after an answer,
// which answers stay in the focus order, how the answer spots are named and
// what a screen reader's live region is told.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "state/global_values.h"
#include "support/session_test.h"

namespace bw {
namespace {

using engine::Key;
using test::Lines;

// The app's scene with the names and announcements its content gives these
// objects.
std::string with_access(const std::string& scene, const std::string& button_prefix,
                        const std::string& label) {
  auto json = nlohmann::json::parse(test::scene_json(scene));
  for (auto& object : json["objects"]) {
    const std::string name = object["name"];
    if (name.rfind(button_prefix, 0) == 0 && object.contains("button")) {
      object["button"]["label"] = label;
    } else if (name.rfind("check", 0) == 0) {
      object["announce"] = "Right: {word}";
    } else if (name.rfind("cross", 0) == 0) {
      object["announce"] = "Not this one";
    }
  }
  return json.dump();
}

class QuizKeyboard : public test::SessionTest {
 protected:
  std::string focused() const {
    const auto focus = session_->focus();
    return focus ? focus->object : "(none)";
  }
  std::vector<std::string> order() const {
    std::vector<std::string> names;
    for (const auto& control : session_->controls()) names.push_back(control.object);
    return names;
  }
  bool in_order(const std::string& name) const {
    const auto names = order();
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  // Tabs to the control; fails the test when it is not in the order.
  void tab_to(const std::string& name) {
    for (std::size_t i = 0; i <= session_->controls().size() && focused() != name; ++i) {
      session_->key(Key::tab);
    }
    ASSERT_EQ(focused(), name);
  }
};

TEST_F(QuizKeyboard, PictureQuizTheFocusStaysWhereTheUserAnswered) {
  add_scene(with_access("test_listen", "btn_word", "Picture {position} of {count}"));
  GlobalValues::selected_test_type = "listen";
  GlobalValues::selected_set_name = "easy";
  open_quietly("test_listen");
  session_->take_announcements();
  const int right = controller().target_order();
  const int wrong = right == 1 ? 2 : 1;
  const std::string wrong_button = "btn_word" + std::to_string(wrong);
  const std::string right_button = "btn_word" + std::to_string(right);

  tab_to(wrong_button);
  EXPECT_EQ(session_->focus()->name, "Picture " + std::to_string(wrong) + " of 4");
  session_->key(Key::enter);
  EXPECT_FLOAT_EQ(opacity("cross" + std::to_string(wrong)), 1.0f);
  EXPECT_EQ(session_->take_announcements(), (Lines{"Not this one"}));
  // Faded, it leaves the order but keeps the focus; Tab goes on from its place.
  EXPECT_EQ(focused(), wrong_button);
  EXPECT_FALSE(in_order(wrong_button));
  session_->key(Key::enter);
  EXPECT_TRUE(session_->take_announcements().empty()) << "Enter on a faded answer does nothing";
  session_->key(Key::tab);
  EXPECT_EQ(focused(), "btn_word" + std::to_string(wrong + 1));

  tab_to(right_button);
  session_->key(Key::space);
  const std::string word = "word " + std::to_string(GlobalValues::current_word_no);
  EXPECT_EQ(session_->take_announcements(), (Lines{"Right: " + word}));
  EXPECT_FLOAT_EQ(opacity("check" + std::to_string(right)), 1.0f);
  // Answered: all four are disabled until the next turn, and the focus waits on
  // the answer.
  EXPECT_FALSE(in_order(right_button));
  EXPECT_EQ(focused(), right_button);
  session_->wait(1.1);
  EXPECT_EQ(focused(), right_button);
  for (int i = 1; i <= 4; ++i) {
    const std::string button = "btn_word" + std::to_string(i);
    EXPECT_TRUE(in_order(button)) << button << " is back in the next turn";
  }
  EXPECT_TRUE(session_->take_announcements().empty()) << "the next turn hides the marks quietly";
}

TEST_F(QuizKeyboard, DiagramQuizOnlyTheSpotsShownTakeTheFocusNamedByPlace) {
  add_scene(with_access("test_bones", "t", "Spot {position} of {count}"));
  GlobalValues::selected_test_type = "read";
  GlobalValues::selected_set_name = "bones";
  open_quietly("test_bones");
  std::vector<std::string> spots;
  std::vector<std::string> spot_names;
  for (const auto& control : session_->controls()) {
    if (control.object.size() > 1 && control.object[0] == 't' &&
        std::isdigit(static_cast<unsigned char>(control.object[1])) != 0) {
      spots.push_back(control.object);
      spot_names.push_back(control.name);
    }
  }
  // The hidden markers of the other eighteen words are not in the order.
  ASSERT_EQ(spots.size(), 4u);
  EXPECT_EQ(spot_names, (Lines{"Spot 1 of 4", "Spot 2 of 4", "Spot 3 of 4", "Spot 4 of 4"}));
  std::vector<std::string> cards;
  for (int i = 1; i <= 4; ++i) cards.push_back("t" + std::to_string(controller().card(i)));
  std::sort(cards.begin(), cards.end());
  std::vector<std::string> sorted = spots;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, cards) << "the markers of the turn's four cards";

  // A wrong answer: that spot leaves the order, the others keep their names.
  const std::string target = "t" + std::to_string(GlobalValues::current_word_no);
  const std::string wrong = spots[0] == target ? spots[1] : spots[0];
  tab_to(wrong);
  session_->key(Key::enter);
  EXPECT_EQ(session_->take_announcements(), (Lines{"Not this one"}));
  EXPECT_EQ(focused(), wrong);
  for (const auto& control : session_->controls()) {
    EXPECT_NE(control.object, wrong);
    if (control.object == target) {
      const auto at = std::find(spots.begin(), spots.end(), target) - spots.begin();
      EXPECT_EQ(control.name, "Spot " + std::to_string(at + 1) + " of 4");
    }
  }

  // The right answer hides its spot too; the focus waits there for the next question and
  // then goes to its first spot.
  const std::string word = "word " + std::to_string(GlobalValues::current_word_no);
  tab_to(target);
  session_->key(Key::enter);
  EXPECT_EQ(session_->take_announcements(), (Lines{"Right: " + word}));
  EXPECT_EQ(focused(), target);
  session_->wait(1.1);
  ASSERT_TRUE(session_->focus());
  EXPECT_EQ(session_->focus()->name, "Spot 1 of 4");
  EXPECT_TRUE(in_order(focused()));
}

}  // namespace
}  // namespace bw
