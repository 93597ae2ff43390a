/*
 * Steps an announcer through the frames of a small scene, editing objects between updates and
 * comparing the lines each update returns. The announcer remembers what it last saw, so the steps
 * of that test build on one another and cannot be reordered. The other tests check and fill the
 * placeholders of announcements, and look up the words of pictures in tables written to a scratch
 * folder.
 */
#include "engine/access/announcer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/content/resolver.h"
#include "engine/content_index.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_loader.h"
#include "engine/scratch_folder.h"

namespace bw::engine {
namespace {

using Lines = std::vector<std::string>;

// The objects are joined on behind a controller and a comma, so the argument needs at least one
// object to give valid JSON.
Scene scene_of(const std::string& objects) {
  return Scene(std::make_shared<const SceneDefinition>(
                   load_scene_definition(R"({"scene": "s", "size": [1080, 1920], "objects": [)"
                                         R"({"name": "gm", "controller": {}}, )" +
                                         objects + "]}")),
               1);
}

// Returns a reference into the scene, so an assignment through it changes what the next update
// sees.
SceneObject& object(Scene& scene, const std::string& name) {
  return scene.objects()[scene.index_of(name).value()];
}

TEST(Announcer, SaysWhatComesIntoViewOrChangesInViewOncePerChange) {
  Scene scene = scene_of(R"(
    {"name": "counter", "rect": [0, 0, 100, 50], "text": {"value": "1 / 22"},
     "announce": "{word}, {number} of {count}"},
    {"name": "check", "rect": [0, 100, 50, 50], "image": "ui/check", "opacity": 0,
     "announce": "Right: {word}"},
    {"name": "group", "rect": [0, 200, 50, 50], "active": false, "children": [
      {"name": "cross", "rect": [0, 200, 50, 50], "image": "ui/cross", "announce": "Not this one"}]},
    {"name": "question", "rect": [0, 300, 100, 50], "text": {"value": "Do you?"},
     "announce": "{text}"},
    {"name": "quiet", "rect": [0, 400, 100, 50], "text": {"value": "x"}})");
  Announcer announcer;
  announcer.enter_scene();
  const WordShown femur{"femur", 3, 22};
  // The first frame of a scene says everything in view, in drawing order.
  EXPECT_EQ(announcer.update(scene, femur), (Lines{"femur, 3 of 22", "Do you?"}));
  EXPECT_EQ(announcer.update(scene, femur), Lines{}) << "nothing changed";

  object(scene, "counter").text->value = "4 / 22";
  object(scene, "check").opacity = 1;
  object(scene, "group").active = true;
  const WordShown tibia{"tibia", 4, 22};
  // Three kinds of change speak here: a new text, a raised opacity, and a parent made active,
  // which brings its child into view. The question did not change and stays silent.
  EXPECT_EQ(announcer.update(scene, tibia),
            (Lines{"tibia, 4 of 22", "Right: tibia", "Not this one"}));

  // Hidden and shown again within one frame: the update never sees it go.
  object(scene, "check").opacity = 0;
  object(scene, "check").opacity = 1;
  EXPECT_EQ(announcer.update(scene, tibia), Lines{});
  // Hidden, then shown in a later frame: said again.
  object(scene, "check").opacity = 0;
  EXPECT_EQ(announcer.update(scene, tibia), Lines{});
  object(scene, "check").opacity = 1;
  EXPECT_EQ(announcer.update(scene, tibia), (Lines{"Right: tibia"}));
  // A change out of view is not said.
  object(scene, "question").active = false;
  object(scene, "question").text->value = "Changed";
  EXPECT_EQ(announcer.update(scene, tibia), Lines{});
}

TEST(Announcer, PlaceholdersAreCheckedAndFilled) {
  EXPECT_FALSE(announcement_fault("Right: {word}"));
  EXPECT_FALSE(announcement_fault("{word}, {number} of {count} ({text})"));
  EXPECT_FALSE(announcement_fault("Not this one"));
  // Placeholder names are case-sensitive, and an opened brace has to be closed.
  EXPECT_TRUE(announcement_fault("Right: {Word}"));
  EXPECT_TRUE(announcement_fault("Right: {word"));
  SceneObject counter;
  counter.text.emplace();
  counter.text->value = "3 / 22";
  // Filling leaves braces that are not part of a placeholder as they are: in {{number}} the inner
  // pair becomes 3 and the outer pair stays, and so does the lone brace at the end.
  EXPECT_EQ(fill_announcement("{word} {{number}} [{text}] {count}{", counter, {"ulna", 3, 22}),
            "ulna {3} [3 / 22] 22{");
}

class Words : public ::testing::Test {
 protected:
  Words() : root_(bw::testing::scratch_folder_of_test("words")) {
    std::filesystem::create_directories(root_ / "words");
    // The second entry has no word but still takes up a place, so femur is number 3.
    std::ofstream(root_ / "words" / "bones.json")
        << R"({"set": "bones", "words": [{"word": "skull"}, {"say": "x"}, {"word": "femur"}]})";
    std::ofstream(root_ / "words" / "broken.json") << "{";
    // Runs once the tables are written and closed, and before the Resolver is made on the folder.
    bw::testing::index_content(root_);
    content_ = std::make_unique<Resolver>(root_);
  }
  ~Words() override { std::filesystem::remove_all(root_); }
  std::filesystem::path root_;
  std::unique_ptr<Resolver> content_;
};

TEST_F(Words, PicturesOfTextGiveTheirWordAndOtherPicturesNone) {
  const WordBook book(*content_);
  const std::string base = "images/words/english/bodyparts/";
  // The number at the end of the path counts entries from 1, within the set named two folders
  // above it.
  EXPECT_EQ(book.word_on_picture(base + "bones/read_text/3"), "femur");
  EXPECT_EQ(book.word_on_picture(base + "bones/text/1"), "skull");
  EXPECT_FALSE(book.word_on_picture(base + "bones/images/3")) << "a picture of the thing";
  EXPECT_FALSE(book.word_on_picture(base + "bones/read_text/03"));
  EXPECT_FALSE(book.word_on_picture(base + "bones/read_text/"));
  EXPECT_FALSE(book.word_on_picture(base + "read_text/3"));
  EXPECT_FALSE(book.word_on_picture("ui/read_text/3"));
  // What the tables do not name is still said, by number.
  EXPECT_EQ(book.word("bones", 2), "word 2");
  // Past the three entries of the table; the next two cases are a table that does not parse and a
  // set without a file.
  EXPECT_EQ(book.word("bones", 4), "word 4");
  EXPECT_EQ(book.word("broken", 1), "word 1");
  EXPECT_EQ(book.word("nowhere", 1), "word 1");
}

}  // namespace
}  // namespace bw::engine
