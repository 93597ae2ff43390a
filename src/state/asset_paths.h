#pragma once
// The asset paths the logic builds: pieces joined with nothing between them, word numbers
// in decimal. Pictures live under GlobalValues::resource_path; word sounds have a tree of
// their own under "sounds/".

#include <cstdint>
#include <string>
#include <string_view>

namespace bw {

// resource_path/<set>/images/<n>
std::string picture_path(std::string_view set, std::int32_t word_no);
// resource_path/<set>/text/<n>
std::string text_image_path(std::string_view set, std::int32_t word_no);
// resource_path/<set>/read_text/<n>
std::string reading_prompt_path(std::string_view set, std::int32_t word_no);
// resource_path/<set><suffix>, the suffix being one of the view suffixes ("/images/...").
std::string diagram_view_path(std::string_view set, std::string_view view_suffix);
// sounds/<set>/<n>
std::string word_sound_path(std::string_view set, std::int32_t word_no);

}  // namespace bw
