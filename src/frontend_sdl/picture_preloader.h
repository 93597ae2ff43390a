#pragma once
// Decodes pictures on worker threads before the frame that draws them: the first scene's,
// while the window is still opening. The picture cache takes them from here.

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "frontend_sdl/picture_decoding.h"

namespace bw::sdl {

struct PictureRequest {
  std::string file;
  float draw_w = 0;  // output pixels
  float draw_h = 0;
};

class PicturePreloader {
 public:
  PicturePreloader() = default;
  PicturePreloader(const PicturePreloader&) = delete;
  PicturePreloader& operator=(const PicturePreloader&) = delete;
  ~PicturePreloader();  // waits for the workers

  // Starts decoding; returns at once. Repeated files are decoded once.
  void start(const std::vector<PictureRequest>& pictures);
  // The file's picture if it was asked for and not taken yet, waiting while it is decoded.
  std::optional<DecodedPicture> take(const std::string& file);
  // Waits for the workers and drops what was not taken (objects the scene's set-up hid).
  void finish();

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  // A file asked for; its picture once decoded.
  std::map<std::string, std::optional<DecodedPicture>> pictures_;
  std::vector<std::thread> workers_;
};

// Threads for decoding pictures side by side (each holds only a few rows of full-size
// pixels at a time).
unsigned decoding_threads(std::size_t pictures);

// Orders pictures largest file first, so that the long decodes start first and the threads
// finish together.
void largest_first(std::vector<const PictureRequest*>& pictures);

}  // namespace bw::sdl
