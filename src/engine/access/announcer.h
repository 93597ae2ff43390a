#pragma once
// What a polite live region says, and the words that pictures of text show, so
// that a screen reader can follow what a sighted user sees change.
//
// An object of the scene data may carry "announce": a text said when the object
// comes into view (active, drawn) and again when its text or picture changes
// while in view. Checked at the end of each frame, so that what a step shows
// and hides again within the frame says nothing. Placeholders: {text} the
// object's text, {word} the current word of the chosen set as it is written,
// {number} its word number, {count} the word count in force.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/word_table.h"
#include "engine/scene/geometry.h"

namespace bw::engine {

class Resolver;
class Scene;
struct SceneObject;

// The written words of the sets, from the word tables of the content
// (words/<set>.json), read once per set; "word N" where a table or its word is
// missing.
class WordBook {
 public:
  explicit WordBook(const Resolver& content) : content_(content) {}
  std::string word(const std::string& set, std::int32_t number) const;
  // The word a picture of text shows: a text image or a reading prompt; none
  // for any other picture.
  std::optional<std::string> word_on_picture(const std::string& picture) const;
  // One of the two words contains the other (engine/content/word_table.h).
  bool related(const std::string& set, std::int32_t a, std::int32_t b) const;
  // The word's id in its table (engine/content/word_table.h).
  std::int32_t word_id(const std::string& set, std::int32_t number) const;

 private:
  const WordTable& table(const std::string& set) const;
  const Resolver& content_;
  mutable std::map<std::string, WordTable> sets_;
};

// The current word, as the placeholders fill it in.
struct WordShown {
  std::string word;
  std::int32_t number = 0;
  std::int32_t count = 0;
};

// A fault of an announcement's text (an unknown or unclosed placeholder), or
// none.
std::optional<std::string> announcement_fault(std::string_view text);
std::string fill_announcement(const std::string& text, const SceneObject& object,
                              const WordShown& word);

// A picture of text in view, with its word.
struct PictureWord {
  std::string object;
  Rect rect;
  std::string word;
};

class Announcer {
 public:
  // A new scene: what is in view when its first frame ends is announced.
  void enter_scene();
  // The announcements of this frame, in the scene's drawing order.
  std::vector<std::string> update(const Scene& scene, const WordShown& word);

 private:
  struct Seen {
    bool in_view = false;
    std::string text;
    std::string picture;
  };
  std::map<std::uint32_t, Seen> seen_;
};

// The pictures of text in view, in the scene's drawing order.
std::vector<PictureWord> picture_words(const Scene& scene, const WordBook& words);

}  // namespace bw::engine
