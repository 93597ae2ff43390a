#pragma once
// Breaks a text into lines that fit a width: at spaces, at explicit line breaks, and inside
// a word (between UTF-8 characters) only when the word alone is wider than a line; and keeps
// letters the font would join apart.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bw::look {

// The drawn width of a piece of text, in the same unit as max_width.
using MeasureText = std::function<int(std::string_view)>;

std::vector<std::string> wrap_text(std::string_view text, int max_width,
                                   const MeasureText& width_of);

// The text with a zero-width non-joiner wherever the app's font would join two letters into
// one glyph ("ff", "fi", "fl": its "fi" drops the dot of the i), so that every letter is
// drawn as written. A shaper keeps the letters on either side of one apart, and it takes no
// room. Texts are measured and drawn in this form.
std::string without_ligatures(std::string_view text);

}  // namespace bw::look
