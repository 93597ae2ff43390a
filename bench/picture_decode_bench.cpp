// What a picture costs on its first draw in the default window: read, decoded by stb_image,
// then halved (box-filtered, alpha-weighted) to the size it is drawn at. Run on the largest
// picture of the content, the diagram a learning screen draws at half its size.
//
//   picture_decode_bench [--content DIR] [benchmark flags]

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "frontend_sdl/picture_decoding.h"
#include "frontend_sdl/stb_image_bounded.h"

namespace {

// The largest is judged by file size on disk, not by pixel count. The strict comparison keeps the
// first of equal files and passes over empty ones, so an empty result means that no PNG with any
// bytes was found.
std::string largest_png(const std::filesystem::path& content) {
  std::string best;
  std::uintmax_t best_size = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(content / "images")) {
    if (entry.path().extension() != ".png") continue;
    if (entry.file_size() > best_size) {
      best_size = entry.file_size();
      best = entry.path().string();
    }
  }
  return best;
}

std::string bytes_of(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Set by main before the benchmarks run; each benchmark function reads its bytes from this path.
std::string picture;

void whole_first_draw(benchmark::State& state) {
  // The file is read once, ahead of the timed loop, so the figure covers work on bytes in memory
  // and not the disk.
  const std::string bytes = bytes_of(picture);
  const bw::sdl::PictureSize size = *bw::sdl::read_picture_header(bytes).size;
  for (auto _ : state) {
    // The cast comes before the division, so an odd side keeps its half: 1001 pixels wide asks for
    // 500.5.
    const bw::sdl::DecodedPicture decoded = bw::sdl::decode_picture_bytes(
        bytes, static_cast<float>(size.width) / 2, static_cast<float>(size.height) / 2);
    // Nothing else uses the result, so without this the compiler could drop the work being timed.
    benchmark::DoNotOptimize(decoded.pixels.get());
  }
}

void stb_decode(benchmark::State& state) {
  const std::string bytes = bytes_of(picture);
  const bw::sdl::PictureSize size = *bw::sdl::read_picture_header(bytes).size;
  for (auto _ : state) {
    int w = 0, h = 0, channels = 0;
    std::string error;
    const bw::sdl::StbPixels pixels =
        bw::sdl::stb_decode_png(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                size.width, size.height, w, h, channels, error);
    benchmark::DoNotOptimize(pixels.get());
  }
}

void halving(benchmark::State& state) {
  const std::string bytes = bytes_of(picture);
  const bw::sdl::PictureSize size = *bw::sdl::read_picture_header(bytes).size;
  // Decoded at full size outside the loop, which leaves only the shrinking to be timed.
  const bw::sdl::DecodedPicture full = bw::sdl::decode_picture_bytes(
      bytes, static_cast<float>(size.width), static_cast<float>(size.height));
  for (auto _ : state) {
    SDL_Surface* half = bw::sdl::shrink_surface(full.pixels.get(), 1);
    benchmark::DoNotOptimize(half);
    // Each pass makes a new surface; without this free, memory would grow with the iteration
    // count.
    SDL_FreeSurface(half);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string content = BODYWORDS_CONTENT_DIR;
  std::vector<char*> args;
  // Starts at 0 because the benchmark library expects the program name as its first argument. Our
  // own option is taken out with its value: "prog --content d --benchmark_filter=x" leaves two
  // arguments. A trailing --content without a value is passed on.
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--content") == 0 && i + 1 < argc) {
      content = argv[++i];
    } else {
      args.push_back(argv[i]);
    }
  }
  int bench_argc = static_cast<int>(args.size());
  benchmark::Initialize(&bench_argc, args.data());
  picture = largest_png(content);
  if (picture.empty()) {
    std::cerr << "picture_decode_bench: no PNG picture under " << content << "/images\n";
    return 1;
  }
  benchmark::AddCustomContext("picture", picture);
  benchmark::RegisterBenchmark("first_draw_at_half_size", whole_first_draw)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("stb_decode", stb_decode)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("halving", halving)->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
