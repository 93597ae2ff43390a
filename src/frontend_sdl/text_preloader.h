#pragma once
// Renders texts on a worker thread before the frame that draws them: the first scene's,
// while the window is still opening. The text painter takes the fonts and blocks from here.
// SDL2_ttf must be initialised first, and used on no other thread until taken.

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "frontend_sdl/text_blocks.h"

namespace bw::sdl {

struct TextRequest {
  std::string font_file;
  float pixel_size = 0;  // output pixels
  engine::TextStyle look;
  float width = 0;  // of the text's rectangle, output pixels
};

class TextPreloader {
 public:
  TextPreloader() = default;
  TextPreloader(const TextPreloader&) = delete;
  TextPreloader& operator=(const TextPreloader&) = delete;
  ~TextPreloader();

  // Starts rendering on one thread (fonts are not shared between threads); returns at once.
  void start(std::vector<TextRequest> texts);
  // Waits for the worker; then the fonts it opened, the blocks it rendered and its log lines
  // are handed over.
  void finish();
  FontShelf& fonts() { return fonts_; }
  std::map<TextBlockKey, SurfacePtr>& blocks() { return blocks_; }
  std::vector<std::string>& log_lines() { return log_; }

 private:
  std::thread worker_;
  FontShelf fonts_;
  std::map<TextBlockKey, SurfacePtr> blocks_;
  std::vector<std::string> log_;
};

}  // namespace bw::sdl
