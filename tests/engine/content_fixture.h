/*
 * Builds a whole content root on disk from the constructor: it empties the folder, writes pictures
 * and sounds, then the word tables, then the scenes, and indexes them once at the end. Set names
 * and word counts come from the app's own tables, so a set added there gets its files here too.
 * Scenes are assembled as JSON from button, object and image, then wrapped by scene, which also
 * resets the slot counter that spaces the buttons out. After construction each write refreshes the
 * index, while remove leaves it as it was.
 */
#pragma once
// Writes a small but complete content root into a folder: every scene the app can move to,
// with the objects the logic names and controls bound as the scenes are meant to be, every
// asset the catalogue lets the app build (the smallest files that decode: a 1x1 picture, a
// few samples of silence), and the word tables. Tests break it on purpose.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "controller/scene_bindings.h"
#include "engine/content_index.h"
#include "engine/scene/operations.h"
#include "engine/scratch_folder.h"
#include "state/catalogue.h"
#include "state/global_values.h"

namespace bw::testing {

class ContentFixture {
 public:
  explicit ContentFixture(std::filesystem::path root, std::string banner_keyword = "learning")
      : root_(std::move(root)), keyword_(std::move(banner_keyword)) {
    // Whatever the folder held before is deleted, so root must be a scratch folder and never one
    // with files to keep.
    std::filesystem::remove_all(root_);
    write_assets();
    write_word_tables();
    write_scenes();
    // Set only now because indexing walks the whole tree: until here write skips it, which saves
    // one walk for each file written above.
    indexed_ = true;
    index_content(root_);
  }

  const std::filesystem::path& root() const { return root_; }

  // Creates the missing parent folders and replaces the whole file if it exists. Although const,
  // it changes the disk, and once the fixture is built it also rewrites the index, so a file added
  // by a test is listed at once.
  void write(const std::string& relative, const std::string& text) const {
    const auto file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
    if (indexed_) index_content(root_);
  }
  // Unlike the shell command, this empties a file that already has content.
  void touch(const std::string& relative) const { write(relative, ""); }
  // The smallest working file of the kind its extension names.
  void asset(const std::string& relative) const {
    const std::string extension = std::filesystem::path(relative).extension().string();
    if (extension == ".png") {
      // 1x1, white, opaque.
      static const char png[] =
          "\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06"
          "\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0bIDAT\x78\x9c\x63\xf8\x0f\x04\x00\x09"
          "\xfb\x03\xfd\xfb\x5e\x6b\x2b\x00\x00\x00\x00IEND\xae\x42\x60\x82";
      // The length is passed because the bytes hold zeros, at which a plain C string would end;
      // the minus one drops the zero that ends every string literal.
      write(relative, std::string(png, sizeof png - 1));
    } else if (extension == ".svg") {
      write(relative, R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)"
                      R"(<rect width="8" height="8" fill="#fff"/></svg>)");
    } else if (extension == ".wav") {
      // 16-bit mono at 8000 Hz: 16 samples of silence.
      static const char wav[] =
          "RIFF\x44\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00"
          "\x80\x3e\x00\x00\x02\x00\x10\x00"
          "data\x20\x00\x00\x00";
      // The literal is the header alone; 16 samples of two bytes each make the 32 zero bytes added
      // here.
      write(relative, std::string(wav, sizeof wav - 1) + std::string(32, '\0'));
    } else {
      touch(relative);
    }
  }
  // Removes the file from the disk, not from the index: as if it went missing after the build.
  void remove(const std::string& relative) const { std::filesystem::remove(root_ / relative); }
  // Lists what the root now holds in its index.
  void reindex() const { index_content(root_); }

  // The file name comes from the scene's own "scene" value, which must be a string. A second scene
  // of the same name replaces the first.
  void write_scene(const nlohmann::json& scene) const {
    write("scenes/" + scene["scene"].get<std::string>() + ".json", scene.dump(1));
  }

  // A button with a rectangle of its own, so that every button can be tapped by
  // name; its accessible name is its object name.
  nlohmann::json button(const std::string& name, nlohmann::json click = nlohmann::json::array()) {
    // Each call takes the next slot, so calling order decides the place. All buttons of one scene
    // must be made before scene is called for it, and not mixed with another scene's.
    const int slot = next_slot_++;
    // Five columns 210 apart and rows 110 apart leave gaps of 10 between the buttons. Slot 7 is
    // column 2 of row 1, at x 420 and y 210. Sixteen rows, or 80 buttons, fit in the scene's
    // height of 1920.
    return {{"name", name},
            {"rect", {(slot % 5) * 210, 100 + (slot / 5) * 110, 200, 100}},
            {"box", {{"fill", "#3A86FF"}}},
            {"button", {{"click", std::move(click)}, {"label", name}}}};
  }
  static nlohmann::json calls(const std::string& operation) {
    return nlohmann::json::array({{{"call", operation}}});
  }
  template <typename Arg>
  static nlohmann::json calls(const std::string& operation, Arg arg) {
    // The argument keeps its own JSON type: "yes" is stored as a string and 2 as a number.
    return nlohmann::json::array({{{"call", operation}, {"arg", arg}}});
  }
  static nlohmann::json object(const std::string& name) { return {{"name", name}}; }
  // Every image uses the same rectangle, so several in one scene lie on top of each other.
  static nlohmann::json image(const std::string& name) {
    return {{"name", name}, {"rect", {0, 1500, 300, 300}}, {"image", "ui/blank"}};
  }

  nlohmann::json scene(const std::string& name, nlohmann::json objects) {
    // The buttons in objects took their slots before this call, so the reset serves the next
    // scene, which starts again at slot 0.
    next_slot_ = 0;
    nlohmann::json all = nlohmann::json::array();
    all.push_back({{"name", "controller"}, {"controller", {{"click_sound", "sounds/ui/click"}}}});
    for (auto& o : objects) all.push_back(std::move(o));
    return {{"scene", name}, {"size", {1080, 1920}}, {"objects", std::move(all)}};
  }
  // A braced list of objects is always a list, even of one object: as a JSON value, one
  // element in braces would be the element itself to some compilers.
  nlohmann::json scene(const std::string& name, std::initializer_list<nlohmann::json> objects) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& o : objects) list.push_back(o);
    return scene(name, std::move(list));
  }

 private:
  void write_assets() const {
    const std::string base = GlobalValues::resource_path + "/";
    asset("sounds/ui/click.wav");
    asset("ui/blank.png");
    asset("ads/" + keyword_ + ".png");
    for (const auto& set : catalogue_sets) {
      const std::string name(set.name);
      // Every set in the catalogue must have a word count, since the result is dereferenced at
      // once. Words are numbered from 1, so a count of 3 gives files 1, 2 and 3.
      const std::int32_t count = *word_count_of(set.name);
      for (std::int32_t n = 1; n <= count; ++n) {
        const std::string number = std::to_string(n);
        // Picture sets get two pictures per word, the other kinds one. The sound below is common
        // to all kinds and sits outside the resource path.
        if (set.kind == SetKind::picture) {
          asset(base + name + "/images/" + number + ".png");
          asset(base + name + "/text/" + number + ".png");
        } else {
          asset(base + name + "/read_text/" + number + ".png");
        }
        asset("sounds/" + name + "/" + number + ".wav");
      }
      // Only a set with a view split gets these two files, the first a png and the second an svg.
      if (const ViewSplit* split = view_split_of(set.name)) {
        asset(base + name + std::string(split->first_suffix) + ".png");
        asset(base + name + std::string(split->second_suffix) + ".svg");
      }
    }
  }

  void write_word_tables() const {
    for (const auto& set : catalogue_sets) {
      nlohmann::json words = nlohmann::json::array();
      const ViewSplit* split = view_split_of(set.name);
      for (std::int32_t n = 1; n <= *word_count_of(set.name); ++n) {
        nlohmann::json word = {{"word", std::string(set.name) + " word " + std::to_string(n)}};
        // Words up to and including the split belong to view 1, the rest to view 2. With a split
        // of 3 in a set of 5 the views are 1, 1, 1, 2, 2.
        if (split != nullptr) word["view"] = n <= split->split ? 1 : 2;
        words.push_back(std::move(word));
      }
      write("words/" + std::string(set.name) + ".json",
            nlohmann::json{{"set", set.name}, {"words", words}}.dump(1));
    }
  }

  nlohmann::json sound_switch() {
    return {button("btn_sound_on", calls("sound_on_off")),
            button("btn_sound_off", calls("sound_on_off"))};
  }

  void append(nlohmann::json& to, nlohmann::json more) const {
    // Adds the elements one by one, as pushing the list itself would nest it as a single object.
    for (auto& o : more) to.push_back(std::move(o));
  }

  void write_scenes() {
    {
      nlohmann::json objects = {{{"name", "ad_manager"}, {"ad_manager", nlohmann::json::object()}},
                                button("btn_learn", calls("load_learn_menu")),
                                button("btn_test", calls("load_test_type")),
                                button("btn_quit", calls("quit_app"))};
      append(objects, sound_switch());
      write_scene(scene("start", objects));
    }
    write_scene(scene("rate", {button("btn_yes", calls("rate_handler", "yes")),
                               button("btn_maybe", calls("rate_handler", "maybe")),
                               button("btn_no", calls("rate_handler", "no"))}));
    for (const bool learning : {true, false}) {
      nlohmann::json objects = nlohmann::json::array();
      for (const char* set : {"easy", "medium", "hard"}) {
        objects.push_back(button(std::string("btn_") + set,
                                 calls(learning ? "load_learn_scene" : "load_test_scene", set)));
      }
      // These are left with an empty click list: their names come from the menu_buttons table and
      // no operation is written into the scene for them.
      for (const MenuButton& entry : menu_buttons)
        objects.push_back(button(std::string(entry.object)));
      objects.push_back(
          button("btn_handfoot",
                 calls(learning ? "load_learn_advanced" : "load_advanced_test_scene", "handfoot")));
      objects.push_back(button("btn_back", calls("back_button_click")));
      append(objects, sound_switch());
      write_scene(scene(learning ? "learn_menu" : "test_menu", objects));
    }
    {
      nlohmann::json objects = {button("btn_listen_test", calls("load_test_menu", "listen")),
                                button("btn_read_test", calls("load_test_menu", "read")),
                                button("btn_back", calls("back_button_click"))};
      append(objects, sound_switch());
      write_scene(scene("test_type", objects));
    }
    {
      nlohmann::json objects = {image("img_word"),
                                image("img_english"),
                                button("btn_next", calls("load_next_learn_word")),
                                button("btn_prev", calls("load_prev_learn_word")),
                                button("btn_listen", calls("listen_current_word")),
                                button("btn_back", calls("back_button_click")),
                                {{"name", "txt_current_word_no"},
                                 {"rect", {400, 1700, 280, 100}},
                                 {"text", {{"value", ""}}}}};
      append(objects, sound_switch());
      write_scene(scene("learn", objects));
    }
    for (const bool listen : {true, false}) {
      nlohmann::json objects = nlohmann::json::array();
      for (int i = 1; i <= 4; ++i) {
        const std::string n = std::to_string(i);
        auto word = button("btn_word" + n);
        word["image"] = "ui/blank";
        objects.push_back(std::move(word));
        objects.push_back(object("check" + n));
        objects.push_back(object("cross" + n));
        // Listening gets one picture per word, img_english1 to img_english4; reading gets a single
        // img_english, and only reading has the sound switch.
        if (listen) objects.push_back(image("img_english" + n));
      }
      if (!listen) {
        objects.push_back(image("img_english"));
        append(objects, sound_switch());
      }
      objects.push_back(button("btn_back", calls("back_button_click")));
      write_scene(scene(listen ? "test_listen" : "test_read", objects));
    }
    {
      nlohmann::json objects = review_objects();
      objects.push_back(image("img_review_picture"));
      for (int i = 1; i <= 4; ++i) {
        const std::string n = std::to_string(i);
        // The cards answer with the same operation and the same numbers 1 to 4 as the btn_name
        // buttons from review_objects, so card 3 and name 3 both send review_answer with 3.
        objects.push_back(button("btn_card" + n, calls("review_answer", i)));
        objects.push_back(object("card_check" + n));
        objects.push_back(object("card_cross" + n));
      }
      write_scene(scene("review", objects));
    }
    {
      nlohmann::json objects = {object("txt_summary_result"),
                                object("txt_summary_missed"),
                                button("btn_practice", calls("review_practice_missed")),
                                button("btn_review_done", calls("load_start_menu")),
                                button("btn_missed1", calls("review_hear_missed", 1)),
                                object("txt_missed1"),
                                image("img_missed1"),
                                button("btn_back", calls("back_button_click"))};
      write_scene(scene("review_summary", objects));
    }
    for (const auto& set : catalogue_sets) {
      if (set.kind == SetKind::picture) continue;
      write_diagram_scenes(std::string(set.name), *word_count_of(set.name),
                           set.kind == SetKind::two_view_diagram);
    }
  }

  // Writes three scenes for one set: learn, test and review. Each spot is named by its bare
  // number, so spot 3 is the object 3 in all of them, joined by t3 and cross3 in test and review,
  // and by check3 in test alone.
  void write_diagram_scenes(const std::string& set, std::int32_t count, bool two_views) {
    nlohmann::json learn = {button("btn_next", calls("load_next_learn_word")),
                            button("btn_prev", calls("load_prev_learn_word")),
                            button("btn_listen", calls("listen_current_word")),
                            button("btn_back", calls("back_button_click")),
                            {{"name", "txt_current_word_no"}, {"text", {{"value", ""}}}}};
    if (two_views) learn.push_back(image("img_word"));
    for (std::int32_t n = 1; n <= count; ++n) learn.push_back(object(std::to_string(n)));
    append(learn, sound_switch());
    write_scene(scene("learn_" + set, learn));

    // Asked of the engine rather than spelled out, so the name follows the engine's own rule for
    // the set. All spots share this operation and differ only in the argument n.
    const std::string handler(engine::answer_operation_of(set));
    nlohmann::json quiz = {image("img_read"), object("sound_group"),
                           button("btn_listen", calls("listen_current_word")),
                           button("btn_back", calls("back_button_click"))};
    if (two_views) quiz.push_back(image("img_word"));
    for (std::int32_t n = 1; n <= count; ++n) {
      const std::string number = std::to_string(n);
      quiz.push_back(object(number));
      quiz.push_back(button("t" + number, calls(handler, n)));
      quiz.push_back(object("check" + number));
      quiz.push_back(object("cross" + number));
    }
    append(quiz, sound_switch());
    write_scene(scene("test_" + set, quiz));

    nlohmann::json review = review_objects();
    if (two_views) review.push_back(image("img_word"));
    for (std::int32_t n = 1; n <= count; ++n) {
      const std::string number = std::to_string(n);
      review.push_back(object(number));
      review.push_back(button("t" + number, calls("review_spot", n)));
      review.push_back(object("cross" + number));
    }
    write_scene(scene("review_" + set, review));
  }

  // What the review questions of every set hold: the counter, the feedback, the two groups
  // of answers, the written answers.
  nlohmann::json review_objects() {
    // Takes six slots: the two buttons here are 0 and 1, the four names below 2 to 5. A button
    // made after it, such as card 1, gets slot 6, at x 210 and y 210.
    nlohmann::json objects = {
        object("txt_review_progress"), object("feedback_card"),
        object("txt_feedback"),        object("find_group"),
        object("name_group"),          button("btn_review_listen", calls("review_listen")),
        image("img_review_word"),      button("btn_back", calls("back_button_click"))};
    for (int i = 1; i <= 4; ++i) {
      const std::string n = std::to_string(i);
      objects.push_back(button("btn_name" + n, calls("review_answer", i)));
      objects.push_back(object("name_check" + n));
      objects.push_back(object("name_cross" + n));
    }
    return objects;
  }

  std::filesystem::path root_;
  // False while the constructor writes, true from then on.
  bool indexed_ = false;
  std::string keyword_;
  int next_slot_ = 0;
};

}  // namespace bw::testing
