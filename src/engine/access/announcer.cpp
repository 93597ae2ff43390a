/*
 * Works out what a screen reader says after a frame and which words the pictures in view show.
 * Announcer::update compares each announcing object with its entry in seen_ and passes what
 * appeared or changed to fill_announcement. enter_scene has to come before a new scene's first
 * update, since seen_ goes by object id and would still hold the old scene's entries. Apart from
 * that, picture_words has a WordBook turn picture paths back into words, from tables loaded on
 * first use.
 */
#include "engine/access/announcer.h"

#include <charconv>

#include "engine/content/bounded_read.h"
#include "engine/content/resolver.h"
#include "engine/content/word_table.h"
#include "engine/limits.h"
#include "engine/scene/scene.h"
#include "state/asset_paths.h"
#include "state/global_values.h"

namespace bw::engine {

namespace {

// Keep in step with the branches of fill_announcement: a mark added only here would pass the check
// and be said letter for letter.
constexpr std::string_view placeholders[] = {"{text}", "{word}", "{number}", "{count}"};

bool in_view(const Scene& scene, std::size_t index) {
  const Rect& rect = scene.objects()[index].rect;
  return rect.w > 0 && rect.h > 0 && scene.active_in_scene(index) && scene.drawn_opacity(index) > 0;
}

WordTable read_words(const Resolver& content, const std::string& set) {
  const BoundedRead text =
      content.read("words/" + set, AssetKind::json, limits::max_content_file_bytes);
  if (!text.ok()) return {};
  // The content check reports a damaged table; here it only leaves the words unnamed.
  std::vector<std::string> faults;
  return read_word_table(text.text, "words/" + set + ".json", set, 0, faults);
}

}  // namespace

const WordTable& WordBook::table(const std::string& set) const {
  auto it = sets_.find(set);
  // The empty table of a failed read is kept too, so this book does not try that set again. Later
  // insertions leave references to map entries valid.
  if (it == sets_.end()) it = sets_.emplace(set, read_words(content_, set)).first;
  return it->second;
}

bool WordBook::related(const std::string& set, std::int32_t a, std::int32_t b) const {
  return words_related(table(set), a, b);
}

std::int32_t WordBook::word_id(const std::string& set, std::int32_t number) const {
  return table(set).id_of(number);
}

std::string WordBook::word(const std::string& set, std::int32_t number) const {
  const auto& words = table(set).words;
  // Numbers start at 1, so number 3 is words[2]; zero and negatives stop at the first test, before
  // the cast.
  if (number >= 1 && static_cast<std::size_t>(number) <= words.size() &&
      !words[static_cast<std::size_t>(number - 1)].word.empty()) {
    return words[static_cast<std::size_t>(number - 1)].word;
  }
  return "word " + std::to_string(number);
}

std::optional<std::string> WordBook::word_on_picture(const std::string& picture) const {
  // resource_path/<set>/text/<n> or resource_path/<set>/read_text/<n>
  const std::string base = GlobalValues::resource_path + "/";
  if (picture.rfind(base, 0) != 0) return std::nullopt;
  const std::string rest = picture.substr(base.size());
  const auto last = rest.rfind('/');
  if (last == std::string::npos) return std::nullopt;
  std::int32_t number = 0;
  const char* first = rest.data() + last + 1;
  const char* end = rest.data() + rest.size();
  // Digits have to run to the end: "12a", an empty tail or a number too large for the type gives
  // none.
  if (const auto [stop, ec] = std::from_chars(first, end, number); ec != std::errc() || stop != end)
    return std::nullopt;
  // With "a/text/12" last is 6 and kind is 1, so the set is "a". With "/5" last - 1 wraps to npos,
  // the search finds 0 and the path is refused.
  const auto kind = rest.rfind('/', last - 1);
  if (kind == std::string::npos || kind == 0) return std::nullopt;
  const std::string set = rest.substr(0, kind);
  if (picture != text_image_path(set, number) && picture != reading_prompt_path(set, number)) {
    return std::nullopt;
  }
  return word(set, number);
}

std::optional<std::string> announcement_fault(std::string_view text) {
  for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
    bool known = false;
    for (const auto mark : placeholders) known = known || text.substr(at, mark.size()) == mark;
    if (!known) {
      return "unknown placeholder at \"" + std::string(text.substr(at)) +
             "\"; known: {text}, {word}, {number}, {count}";
    }
  }
  return std::nullopt;
}

// A single pass, so inserted values are not scanned: an object whose text is "{word}" is announced
// as just that.
std::string fill_announcement(const std::string& text, const SceneObject& object,
                              const WordShown& word) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::string_view rest = std::string_view(text).substr(i);
    if (rest.rfind("{text}", 0) == 0) {
      out += object.text ? object.text->value : "";
      i += 6;
    } else if (rest.rfind("{word}", 0) == 0) {
      out += word.word;
      i += 6;
    } else if (rest.rfind("{number}", 0) == 0) {
      out += std::to_string(word.number);
      i += 8;
    } else if (rest.rfind("{count}", 0) == 0) {
      out += std::to_string(word.count);
      i += 7;
    } else {
      out += text[i++];
    }
  }
  return out;
}

void Announcer::enter_scene() { seen_.clear(); }

std::vector<std::string> Announcer::update(const Scene& scene, const WordShown& word) {
  std::vector<std::string> said;
  const auto& objects = scene.objects();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const SceneObject& object = objects[i];
    if (!object.announce) continue;
    Seen now{in_view(scene, i), object.text ? object.text->value : "", object.picture.value_or("")};
    Seen& before = seen_[object.id];
    const bool changed = now.text != before.text || now.picture != before.picture;
    if (now.in_view && (!before.in_view || changed)) {
      said.push_back(fill_announcement(*object.announce, object, word));
    }
    // Stored out of view as well, so an object that returns is announced again even unchanged, and
    // a change made while hidden is said once, on return.
    before = std::move(now);
  }
  return said;
}

std::vector<PictureWord> picture_words(const Scene& scene, const WordBook& words) {
  std::vector<PictureWord> shown;
  const auto& objects = scene.objects();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const SceneObject& object = objects[i];
    if (!object.picture || !in_view(scene, i)) continue;
    if (auto word = words.word_on_picture(*object.picture)) {
      shown.push_back({object.name, object.rect, *word});
    }
  }
  return shown;
}

}  // namespace bw::engine
