#pragma once
// Breaks a text into lines that fit a width: at spaces, at explicit line breaks, and inside
// a word (between UTF-8 characters) only when the word alone is wider than a line.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bw::look {

// The drawn width of a piece of text, in the same unit as max_width.
using MeasureText = std::function<int(std::string_view)>;

std::vector<std::string> wrap_text(std::string_view text, int max_width,
                                   const MeasureText& width_of);

}  // namespace bw::look
