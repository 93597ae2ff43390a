/*
 * Breaks text into lines using a width measure supplied by the caller. wrap_text cuts at line
 * breaks and passes each paragraph to wrap_paragraph, which fills lines greedily and hands a word
 * that is too wide to break_word. They append finished lines to one shared vector, while the line
 * still being filled is passed by reference so that later words can join it.
 */
#include "look/text_wrap.h"

namespace bw::look {
namespace {

// In UTF-8, each byte of a character after its first has the bit form 10xxxxxx.
bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U; }

// Splits a word wider than a line into pieces that fit, never inside a UTF-8 character; a
// piece is at least one character even when that character alone is too wide.
void break_word(std::string_view word, int max_width, const MeasureText& width_of,
                std::vector<std::string>& lines, std::string& line) {
  while (!word.empty()) {
    std::size_t end = 0;
    std::size_t fits = 0;
    while (end < word.size()) {
      std::size_t next = end + 1;
      while (next < word.size() && is_continuation_byte(word[next])) ++next;
      // The first character is accepted unmeasured, so each pass removes something from the word
      // and the loop ends.
      if (fits > 0 && width_of(word.substr(0, next)) > max_width) break;
      fits = next;
      end = next;
    }
    if (fits == word.size()) {
      // The last piece is not pushed but left as the open line, so the next word may follow it.
      line = std::string(word);
      return;
    }
    lines.emplace_back(word.substr(0, fits));
    word.remove_prefix(fits);
  }
}

void wrap_paragraph(std::string_view paragraph, int max_width, const MeasureText& width_of,
                    std::vector<std::string>& lines) {
  std::string line;
  bool line_started = false;
  std::size_t pos = 0;
  // The bound includes size() so that an empty paragraph, or one ending in a space, yields a final
  // empty word and leaves by the break.
  while (pos <= paragraph.size()) {
    std::size_t space = paragraph.find(' ', pos);
    if (space == std::string_view::npos) space = paragraph.size();
    const std::string_view word = paragraph.substr(pos, space - pos);
    pos = space + 1;
    if (word.empty() && space != paragraph.size()) continue;  // runs of spaces
    if (word.empty()) break;

    if (line_started) {
      std::string candidate = line + ' ' + std::string(word);
      if (width_of(candidate) <= max_width) {
        line = std::move(candidate);
        continue;
      }
      lines.push_back(std::move(line));
      // A moved-from string has an unspecified value, so it is emptied before break_word or an
      // assignment uses it.
      line.clear();
    }
    if (width_of(word) <= max_width) {
      line = std::string(word);
    } else {
      break_word(word, max_width, width_of, lines, line);
    }
    line_started = true;
  }
  // Pushed even when empty, so blank lines survive: "a", two line breaks and "b" give three lines.
  lines.push_back(std::move(line));
}

}  // namespace

std::vector<std::string> wrap_text(std::string_view text, int max_width,
                                   const MeasureText& width_of) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (true) {
    const std::size_t end = text.find('\n', pos);
    const std::string_view paragraph =
        text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    wrap_paragraph(paragraph, max_width, width_of, lines);
    if (end == std::string_view::npos) break;
    pos = end + 1;
  }
  return lines;
}

std::string without_ligatures(std::string_view text) {
  constexpr std::string_view kNonJoiner = "\xE2\x80\x8C";  // U+200C
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    // Each f is checked against the next letter alone, so "ffi" gets a non-joiner after both of
    // its f's.
    if (text[i] == 'f' && (next == 'f' || next == 'i' || next == 'l')) out += kNonJoiner;
  }
  return out;
}

}  // namespace bw::look
