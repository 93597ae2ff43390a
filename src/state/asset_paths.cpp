/*
 * Builds asset paths by plain joining; nothing here checks that the asset exists.
 */
#include "state/asset_paths.h"

#include "state/global_values.h"

namespace bw {

namespace {

// The folder brings its own slashes on both sides: "easy", "/images/" and 7 give
// "images/words/english/bodyparts/easy/images/7".
std::string under_set(std::string_view set, std::string_view folder, std::int32_t word_no) {
  std::string path = GlobalValues::resource_path;
  path += '/';
  path += set;
  path += folder;
  path += std::to_string(word_no);
  return path;
}

}  // namespace

std::string picture_path(std::string_view set, std::int32_t word_no) {
  return under_set(set, "/images/", word_no);
}

std::string text_image_path(std::string_view set, std::int32_t word_no) {
  return under_set(set, "/text/", word_no);
}

std::string reading_prompt_path(std::string_view set, std::int32_t word_no) {
  return under_set(set, "/read_text/", word_no);
}

// No slash is added before the suffix because those in view_splits start with one.
std::string diagram_view_path(std::string_view set, std::string_view view_suffix) {
  std::string path = GlobalValues::resource_path;
  path += '/';
  path += set;
  path += view_suffix;
  return path;
}

// Leaves out resource_path, as sounds have their own root: "sounds/bones/3".
std::string word_sound_path(std::string_view set, std::int32_t word_no) {
  std::string path = "sounds/";
  path += set;
  path += '/';
  path += std::to_string(word_no);
  return path;
}

}  // namespace bw
