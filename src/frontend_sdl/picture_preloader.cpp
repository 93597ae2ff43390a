#include "frontend_sdl/picture_preloader.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

namespace bw::sdl {

unsigned decoding_threads(std::size_t pictures) {
  const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
  return static_cast<unsigned>(std::min<std::size_t>({pictures, cores, 4}));
}

PicturePreloader::~PicturePreloader() { finish(); }

void PicturePreloader::finish() {
  for (std::thread& t : workers_) t.join();
  workers_.clear();
  const std::lock_guard lock(mutex_);
  pictures_.clear();
}

void PicturePreloader::start(const std::vector<PictureRequest>& pictures) {
  auto queue = std::make_shared<std::vector<PictureRequest>>();
  {
    const std::lock_guard lock(mutex_);
    for (const PictureRequest& p : pictures) {
      if (p.file.empty() || pictures_.contains(p.file)) continue;
      pictures_.emplace(p.file, std::nullopt);
      queue->push_back(p);
    }
  }
  const unsigned threads = decoding_threads(queue->size());
  for (unsigned w = 0; w < threads; ++w) {
    workers_.emplace_back([this, queue, w, threads] {
      for (std::size_t i = w; i < queue->size(); i += threads) {
        const PictureRequest& p = (*queue)[i];
        DecodedPicture decoded = decode_picture(p.file, p.draw_w, p.draw_h);
        {
          const std::lock_guard lock(mutex_);
          pictures_[p.file] = std::move(decoded);
        }
        done_.notify_all();
      }
      SDL_TLSCleanup();  // SDL keeps this thread's error text until told
    });
  }
}

std::optional<DecodedPicture> PicturePreloader::take(const std::string& file) {
  std::unique_lock lock(mutex_);
  auto it = pictures_.find(file);
  if (it == pictures_.end()) return std::nullopt;
  done_.wait(lock, [&] { return it->second.has_value(); });
  std::optional<DecodedPicture> picture = std::move(it->second);
  pictures_.erase(it);
  return picture;
}

}  // namespace bw::sdl
