/*
 * Writes a sine tone as 16-bit PCM: the sample count is fixed first, so the header's sizes are
 * final when written and the samples simply follow.
 */
#pragma once
// Sound files for the audio tests.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace bw::sdl {

// A mono 16-bit WAV file of a tone.
inline void write_tone(const std::filesystem::path& file, double seconds, double hz) {
  const std::uint32_t rate = 22050;
  const auto n = static_cast<std::uint32_t>(seconds * rate);
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  // This size leaves out the file's first 8 bytes: 3 seconds are 66150 samples, giving 36 + 132300
  // = 132336.
  u32(36 + n * 2);
  out << "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out << "data";
  u32(n * 2);
  for (std::uint32_t i = 0; i < n; ++i)
    u16(static_cast<std::uint16_t>(
        static_cast<std::int16_t>(12000.0 * std::sin(2.0 * M_PI * hz * i / rate))));
}

}  // namespace bw::sdl
