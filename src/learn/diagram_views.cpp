// What a diagram scene adds beside the learn browser and the quiz: the name of the view on
// screen, the tap areas of its structures, and the overview of all its labels.

#include <string>

#include "controller/game_manager.h"
#include "learn/learn_browser.h"
#include "state/asset_paths.h"
#include "state/catalogue.h"
#include "state/global_values.h"

namespace bw {

int view_of(std::string_view set, std::int32_t word_no) {
  const ViewSplit *split = view_split_of(set);
  return split != nullptr && word_no > split->split ? 1 : 0;
}

void game_manager::find_view_objects() {
  auto &ui = platform_.ui;
  for (std::size_t v = 0; v < view_objects.size(); ++v) {
    const std::string number = std::to_string(v + 1);
    view_objects[v] = {ui.find_object("view_name" + number), ui.find_object("explore" + number),
                       ui.find_object("all_labels" + number)};
  }
  btn_labels_show = ui.find_object("btn_labels_show");
  btn_labels_hide = ui.find_object("btn_labels_hide");
}

void game_manager::show_view_objects(int view) {
  auto &ui = platform_.ui;
  for (std::size_t v = 0; v < view_objects.size(); ++v) {
    const bool on_screen = static_cast<int>(v) == view;
    const ViewObjects &objects = view_objects[v];
    if (objects.name) ui.activate_object(objects.name, on_screen);
    if (objects.explore) ui.activate_object(objects.explore, on_screen);
    if (objects.labels) ui.activate_object(objects.labels, on_screen && all_labels_shown);
  }
  if (btn_labels_show) ui.activate_object(btn_labels_show, !all_labels_shown);
  if (btn_labels_hide) ui.activate_object(btn_labels_hide, all_labels_shown);
}

void game_manager::load_tapped_learn_word(std::int32_t word_no) {
  const std::string &set = GlobalValues::selected_set_name;
  if (!is_diagram_set(set) || word_no < 1 || word_no > GlobalValues::word_count) return;
  auto &ui = platform_.ui;
  const std::int32_t from = GlobalValues::current_word_no;
  GlobalValues::current_word_no = word_no;
  ui.activate_object(btn_prev, word_no > 1);
  ui.activate_object(btn_next, word_no < GlobalValues::word_count);
  if (word_no != from) {
    set_opacity_of(std::to_string(from), 0.0f);
    set_opacity_of(std::to_string(word_no), 1.0f);
    // A tap reaches only the structures of the view on screen; a call from elsewhere may
    // name a word of the other view, which then comes with its picture.
    if (const ViewSplit *split = view_split_of(set);
        split && view_of(set, from) != view_of(set, word_no)) {
      const std::string_view suffix =
          view_of(set, word_no) == 0 ? split->first_suffix : split->second_suffix;
      ui.show_picture(img_word, platform_.resources.load_picture(diagram_view_path(set, suffix)));
    }
    show_view_objects(view_of(set, word_no));
  }
  play_audio_by_id(word_no);
  write_word_counter();
}

void game_manager::all_labels_on_off() {
  if (!is_diagram_set(GlobalValues::selected_set_name)) return;
  all_labels_shown = !all_labels_shown;
  show_view_objects(view_of(GlobalValues::selected_set_name, GlobalValues::current_word_no));
}

}  // namespace bw
