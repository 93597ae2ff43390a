/*
 * One worker fills the fonts, blocks and log without a lock, so the owner may read them only after
 * finish has joined it.
 */
#include "frontend_sdl/text_preloader.h"

namespace bw::sdl {

TextPreloader::~TextPreloader() { finish(); }

void TextPreloader::finish() {
  if (worker_.joinable()) worker_.join();
}

void TextPreloader::start(std::vector<TextRequest> texts) {
  // Assigning to a thread that is still joinable would end the program, so an earlier batch is
  // waited for first.
  finish();
  worker_ = std::thread([this, texts = std::move(texts)] {
    const LogSink keep_line = [this](const std::string& line) { log_.push_back(line); };
    for (const TextRequest& t : texts) {
      if (t.look.value.empty() || t.font_file.empty() || t.width < 1.0f) continue;
      const TextBlockKey key = text_block_key(t.font_file, t.pixel_size, t.look, t.width);
      if (blocks_.contains(key)) continue;
      if (TTF_Font* font = fonts_.font(t.font_file, std::get<1>(key), keep_line))
        blocks_.emplace(key, render_text_block(font, key));
    }
    SDL_TLSCleanup();  // SDL keeps this thread's error text until told
  });
}

}  // namespace bw::sdl
