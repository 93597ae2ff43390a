/*
 * Runs a shared queue of decodes: start marks each new file in pictures_ with an empty slot,
 * workers claim queue positions from an atomic counter and fill the slots under mutex_, and take
 * waits on done_ for its slot and removes it. finish joins the workers, and the destructor calls
 * it because they use this object's members.
 */
#include "frontend_sdl/picture_preloader.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>

namespace bw::sdl {

unsigned decoding_threads(std::size_t pictures) {
  // hardware_concurrency may return 0, which counts as one core. With 16 cores, 3 pictures get 3
  // threads and 20 get 8; no pictures get none.
  const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
  return static_cast<unsigned>(std::min<std::size_t>({pictures, cores, 8}));
}

void largest_first(std::vector<const PictureRequest*>& pictures) {
  std::vector<std::pair<std::uintmax_t, const PictureRequest*>> sized;
  for (const PictureRequest* p : pictures) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(p->file, ec);
    // A file whose size cannot be read counts as 0 bytes and sorts last.
    sized.emplace_back(ec ? 0 : size, p);
  }
  std::stable_sort(sized.begin(), sized.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (std::size_t i = 0; i < sized.size(); ++i) pictures[i] = sized[i].second;
}

PicturePreloader::~PicturePreloader() { finish(); }

void PicturePreloader::finish() {
  for (std::thread& t : workers_) t.join();
  workers_.clear();
  // Locked only after the joins: workers need mutex_ to store their results, so holding it while
  // joining would deadlock.
  const std::lock_guard lock(mutex_);
  pictures_.clear();
}

void PicturePreloader::start(const std::vector<PictureRequest>& pictures) {
  struct Queue {
    std::vector<PictureRequest> pictures;
    std::vector<const PictureRequest*> order;
    std::atomic<std::size_t> next{0};
  };
  auto queue = std::make_shared<Queue>();
  {
    const std::lock_guard lock(mutex_);
    for (const PictureRequest& p : pictures) {
      if (p.file.empty() || pictures_.contains(p.file)) continue;
      pictures_.emplace(p.file, std::nullopt);
      queue->pictures.push_back(p);
    }
  }
  // Pointers are taken only once the vector is complete, since a push_back that reallocates would
  // leave them dangling.
  for (const PictureRequest& p : queue->pictures) queue->order.push_back(&p);
  largest_first(queue->order);
  const unsigned threads = decoding_threads(queue->order.size());
  for (unsigned w = 0; w < threads; ++w) {
    workers_.emplace_back([this, queue] {
      for (std::size_t i = 0; (i = queue->next++) < queue->order.size();) {
        const PictureRequest& p = *queue->order[i];
        DecodedPicture decoded = decode_picture(p.file, p.draw_w, p.draw_h, true);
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
