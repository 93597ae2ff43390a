#include "frontend_sdl/asset_probe_sdl.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/content/bounded_read.h"
#include "engine/limits.h"
#include "frontend_sdl/late_libraries.h"
#include "frontend_sdl/picture_decoding.h"
#include "frontend_sdl/quit_signals.h"
#include "frontend_sdl/sdl_libraries.h"
#include "frontend_sdl/text_blocks.h"

namespace bw::sdl {

namespace {

using engine::AssetKind;

// The largest a picture is drawn at, for one whose rectangle no scene gives: a whole scene.
constexpr float largest_drawn_w = 1080;
constexpr float largest_drawn_h = 1920;

class SdlAssetProbe final : public engine::AssetProbe {
 public:
  explicit SdlAssetProbe(std::string default_font) : default_font_(std::move(default_font)) {
    // Nothing reads SDL's events here: a signal caught into its queue would never end the
    // check.
    leave_quit_signals_alone();
  }
  ~SdlAssetProbe() override {
    if (audio_open_) {
      mix_->close_audio();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }

  std::optional<std::string> open(const std::filesystem::path& file, AssetKind kind) override {
    switch (kind) {
      case AssetKind::picture:
        return picture(file);
      case AssetKind::font:
        return font(file);
      case AssetKind::sound:
        return sound(file);
      // JSON passes without being opened, as there is no decoder to try on it.
      case AssetKind::json:
        return std::nullopt;
    }
    return std::nullopt;
  }

 private:
  std::optional<std::string> open_picture(const std::filesystem::path& file, float w,
                                          float h) override {
    return picture(file, w, h);
  }

  // At the scene's own size, one output pixel a scene unit.
  static std::optional<std::string> picture(const std::filesystem::path& file,
                                            float w = largest_drawn_w, float h = largest_drawn_h) {
    const DecodedPicture decoded = decode_picture(file.string(), w, h, w, h);
    if (decoded.pixels) return std::nullopt;
    return decoded.error.empty() ? std::string("it does not decode") : decoded.error;
  }

  std::optional<std::string> font(const std::filesystem::path& file) {
    engine::BoundedRead bytes =
        engine::read_bounded_file(file, engine::limits::max_font_file_bytes);
    if (!bytes.ok()) return bytes.reason;
    if (!text_.ok()) return std::string("the font library does not start: ") + TTF_GetError();
    SDL_RWops* memory = SDL_RWFromConstMem(bytes.text.data(), static_cast<int>(bytes.text.size()));
    TTF_Font* opened = memory != nullptr ? TTF_OpenFontRW(memory, 1, 48) : nullptr;
    if (opened == nullptr) return std::string(TTF_GetError());
    // A font that opens but has no letters would draw every word as boxes; one whose
    // letters have no outlines (a damaged table) would draw nothing at all.
    const bool has_letters = TTF_GlyphIsProvided(opened, 'a') != 0;
    const bool draws = has_letters && draws_visible_pixels(opened, "Body Words");
    int advance = 0;
    if (has_letters &&
        TTF_GlyphMetrics(opened, 'a', nullptr, nullptr, nullptr, nullptr, &advance) != 0)
      advance = 0;
    TTF_CloseFont(opened);
    if (!has_letters) return std::string("it has no glyph for the letter a");
    if (advance <= 0) return std::string("its letter a has no width: every word would pile up");
    if (!draws) return std::string("it draws no visible letters (\"Body Words\" comes out blank)");
    return std::nullopt;
  }

  static bool draws_visible_pixels(TTF_Font* font, const char* sample) {
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, sample, SDL_Color{255, 255, 255, 255});
    if (drawn == nullptr) return false;
    bool visible = false;
    if (SDL_LockSurface(drawn) == 0) {
      const std::uint32_t alpha = drawn->format->Amask;
      for (int y = 0; y < drawn->h && !visible; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(drawn->pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * drawn->pitch);
        for (int x = 0; x < drawn->w && !visible; ++x) visible = (row[x] & alpha) != 0;
      }
      SDL_UnlockSurface(drawn);
    }
    SDL_FreeSurface(drawn);
    return visible;
  }

  std::optional<std::string> sound(const std::filesystem::path& file) {
    engine::BoundedRead bytes =
        engine::read_bounded_file(file, engine::limits::max_sound_file_bytes);
    if (!bytes.ok()) return bytes.reason;
    if (!open_audio()) return "the sound library does not start: " + audio_error_;
    SDL_RWops* memory = SDL_RWFromConstMem(bytes.text.data(), static_cast<int>(bytes.text.size()));
    Mix_Chunk* chunk = memory != nullptr ? mix_->load_wav_rw(memory, 1) : nullptr;
    if (chunk == nullptr) return std::string(SDL_GetError());
    // Read before the chunk is freed. A clip can decode without an error and still hold no
    // samples.
    const bool empty = chunk->alen == 0;
    mix_->free_chunk(chunk);
    if (empty) return std::string("it holds no sound");
    return std::nullopt;
  }

  // The mixer decodes clips to the device's format, so it needs a device: the dummy one
  // decodes as the real one would and needs no sound card.
  bool open_audio() {
    // Both outcomes are remembered: after a failure the stored text makes later sounds report the
    // same reason without another attempt.
    if (audio_open_ || !audio_error_.empty()) return audio_open_;
    mix_ = mixer_library(&audio_error_);
    if (mix_ == nullptr) return false;
    // SDL reads this hint while the audio subsystem starts, so it has to be set before
    // SDL_InitSubSystem.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      audio_error_ = SDL_GetError();
      return false;
    }
    if (mix_->open_audio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      audio_error_ = SDL_GetError();
      return false;
    }
    audio_open_ = true;
    return true;
  }

  std::optional<std::string> text(const std::filesystem::path& font_file,
                                  const engine::TextStyle& style, float width) override {
    if (!text_.ok()) return std::string("the font library does not start: ") + TTF_GetError();
    const std::string file = font_file.empty() ? default_font_ : font_file.string();
    if (file.empty()) return std::nullopt;  // no font at all: the window draws no text either
    // At the scene's own size, one output pixel a scene unit.
    const TextBlockKey key = text_block_key(file, style.size, style, width);
    TTF_Font* font = fonts_.font(file, std::get<1>(key), [](const std::string&) {});
    if (font == nullptr) return std::nullopt;  // the font's own fault, reported as the font's
    return text_block_fault(lay_out_text(font, key), 1.0f);
  }

  TextLibrary text_;
  std::string default_font_;
  FontShelf fonts_;
  // Null until open_audio() has found the library; used only once that has returned true.
  const MixerLibrary* mix_ = nullptr;
  bool audio_open_ = false;
  std::string audio_error_;
};

}  // namespace

std::unique_ptr<engine::AssetProbe> make_asset_probe(std::string default_font) {
  return std::make_unique<SdlAssetProbe>(std::move(default_font));
}

}  // namespace bw::sdl
