#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "frontend_sdl/mixer_audio.h"
#include "tone.h"

namespace bw::sdl {
namespace {

namespace fs = std::filesystem;

class AudioTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("audio_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    tone_ = (dir_ / "tone.wav").string();
    write_tone(tone_, 0.3, 440.0);
  }
  void TearDown() override { fs::remove_all(dir_); }

  LogSink sink() {
    return [this](const std::string& line) { log_.push_back(line); };
  }

  fs::path dir_;
  std::string tone_;
  std::vector<std::string> log_;
};

TEST_F(AudioTest, WithoutADeviceItRunsOnSilentlyAndSaysSoOnce) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  MixerAudio audio(sink());
  EXPECT_FALSE(audio.open());
  EXPECT_FALSE(audio.open()) << "asking again still finds none";
  const int source = audio.add_source();
  audio.assign(source, tone_);
  audio.play(source);
  EXPECT_FALSE(audio.is_playing(source));
  audio.stop(source);
  audio.play(source + 5);  // no such source: nothing happens
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("without sound"), std::string::npos) << log_[0];
}

TEST_F(AudioTest, APlayedClipReachesTheDevice) {
  const fs::path mixed = dir_ / "mixed.raw";
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", mixed.c_str(), 1);
  {
    MixerAudio audio(sink());
    ASSERT_TRUE(audio.open()) << (log_.empty() ? "" : log_[0]);
    const int words = audio.add_source();
    const int clicks = audio.add_source();
    EXPECT_NE(words, clicks);
    audio.assign(words, tone_);
    audio.play(words);
    EXPECT_TRUE(audio.is_playing(words));
    EXPECT_FALSE(audio.is_playing(clicks)) << "each source has its own channel";
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (audio.is_playing(words) && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(audio.is_playing(words)) << "the clip ends by itself";
  }
  std::ifstream in(mixed, std::ios::binary);
  std::vector<std::int16_t> samples;
  std::int16_t s = 0;
  while (in.read(reinterpret_cast<char*>(&s), 2)) samples.push_back(s);
  ASSERT_FALSE(samples.empty());
  int loud = 0;
  for (const std::int16_t v : samples) loud += std::abs(v) > 4000 ? 1 : 0;
  // 0.3 s of tone, stereo at 44.1 kHz: well over ten thousand loud samples.
  EXPECT_GT(loud, 10000);
}

TEST_F(AudioTest, StopAndANewClipHaltThePlayingSound) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  MixerAudio audio(sink());
  ASSERT_TRUE(audio.open());
  const std::string other = (dir_ / "other.wav").string();
  write_tone(other, 2.0, 660.0);
  const int source = audio.add_source();
  audio.assign(source, other);
  audio.play(source);
  ASSERT_TRUE(audio.is_playing(source));
  audio.stop(source);
  EXPECT_FALSE(audio.is_playing(source));

  audio.play(source);
  ASSERT_TRUE(audio.is_playing(source));
  audio.assign(source, tone_);
  EXPECT_FALSE(audio.is_playing(source));

  audio.assign(source, "");
  audio.play(source);
  EXPECT_FALSE(audio.is_playing(source)) << "a source without a clip is silent";

  audio.assign(source, (dir_ / "missing.wav").string());
  audio.play(source);
  EXPECT_FALSE(audio.is_playing(source));
  ASSERT_EQ(log_.size(), 1u) << "a clip that does not load is reported";
  EXPECT_NE(log_[0].find("missing.wav"), std::string::npos);
}

}  // namespace
}  // namespace bw::sdl
