#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/limits.h"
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

  // The returned function holds this fixture's pointer, so a MixerAudio using it must not outlive
  // the test.
  LogSink sink() {
    return [this](const std::string& line) { log_.push_back(line); };
  }

  fs::path dir_;
  std::string tone_;
  std::vector<std::string> log_;
};

TEST_F(AudioTest, WithoutADeviceItRunsOnSilentlyAndSaysSoOnce) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  // SDL picks its driver when audio starts, so the variable has to be set before open(); the 1
  // passed to setenv replaces a value already there, such as the dummy driver set for the whole
  // run.
  MixerAudio audio(sink());
  EXPECT_FALSE(audio.open());
  EXPECT_FALSE(audio.open()) << "asking again still finds none";
  const int source = audio.add_source();
  audio.assign(source, tone_);
  audio.play(source);
  EXPECT_FALSE(audio.is_playing(source));
  audio.stop(source);
  audio.play(source + 5);  // no such source: nothing happens
  // Two failed opens and the calls on a silent source together leave one line, so a missing device
  // does not flood the log.
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("without sound"), std::string::npos) << log_[0];
}

TEST_F(AudioTest, APlayedClipReachesTheDevice) {
  const fs::path mixed = dir_ / "mixed.raw";
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", mixed.c_str(), 1);
  {
    // The inner block ends this object's life before mixed.raw is read below.
    MixerAudio audio(sink());
    ASSERT_TRUE(audio.open()) << (log_.empty() ? "" : log_[0]);
    const int words = audio.add_source();
    const int clicks = audio.add_source();
    EXPECT_NE(words, clicks);
    audio.assign(words, tone_);
    audio.play(words);
    EXPECT_TRUE(audio.is_playing(words));
    EXPECT_FALSE(audio.is_playing(clicks)) << "each source has its own channel";
    // The wait normally ends with the 0.3 s clip; the five-second limit turns a clip that never
    // ends into a failure instead of a hang.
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
  // The full tone gives 0.3 * 44100 * 2 = 26460 samples, so the limit of 10000 leaves room for the
  // quiet parts of each wave, while silence counts none.
  for (const std::int16_t v : samples) loud += std::abs(v) > 4000 ? 1 : 0;
  // 0.3 s of tone, stereo at 44.1 kHz: well over ten thousand loud samples.
  EXPECT_GT(loud, 10000);
}

// The word clips ship as MP3: the mixer must decode them, not just accept the file. The
// fixture is 0.4 s of a 440 Hz tone encoded as the clips are (16 kHz mono, 32 kbit/s); the
// mixed output must carry that tone, at the device's 44.1 kHz.
TEST_F(AudioTest, AnMp3ClipIsDecodedAndMixed) {
  const fs::path mixed = dir_ / "mixed.raw";
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", mixed.c_str(), 1);
  {
    MixerAudio audio(sink());
    ASSERT_TRUE(audio.open()) << (log_.empty() ? "" : log_[0]);
    const int source = audio.add_source();
    audio.assign(source, std::string(BODYWORDS_TEST_DATA) + "/sounds/tone_440hz.mp3");
    audio.play(source);
    ASSERT_TRUE(audio.is_playing(source)) << (log_.empty() ? "" : log_[0]);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (audio.is_playing(source) && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The message is evaluated only when the check fails, and then the log has a first line to show.
  EXPECT_TRUE(log_.empty()) << log_[0];
  std::ifstream in(mixed, std::ios::binary);
  std::vector<std::int16_t> left;
  // Samples alternate left and right, so one read takes a 4-byte frame. Keeping the left one alone
  // makes an index in the vector count frames, 44100 to the second.
  std::int16_t frame[2] = {0, 0};
  while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) left.push_back(frame[0]);
  // The tone's loud stretch: from the first to the last sample above a quarter of its level.
  std::size_t first = left.size(), last = 0;
  for (std::size_t i = 0; i < left.size(); ++i) {
    if (std::abs(left[i]) > 3000) {
      first = std::min(first, i);
      last = i;
    }
  }
  // With no loud sample, first stays at the size and last at 0, so this check stops the test
  // before the division by seconds below.
  ASSERT_LT(first, last) << "nothing loud was mixed";
  const double seconds = static_cast<double>(last - first) / 44100.0;
  EXPECT_NEAR(seconds, 0.4, 0.05);
  int crossings = 0;
  for (std::size_t i = first + 1; i <= last; ++i)
    crossings += (left[i - 1] < 0) != (left[i] < 0) ? 1 : 0;
  // A tone crosses zero twice a cycle: 0.4 s at 440 Hz gives about 352 crossings, and 352 / 0.8 is
  // 440. Samples at 16 kHz played unconverted at 44.1 kHz would sound at about 1213 Hz and last
  // only 0.145 s, failing both checks.
  EXPECT_NEAR(crossings / (2.0 * seconds), 440.0, 10.0) << "the decoded tone has the wrong pitch";
}

TEST_F(AudioTest, StopAndANewClipHaltThePlayingSound) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  MixerAudio audio(sink());
  ASSERT_TRUE(audio.open());
  const std::string other = (dir_ / "other.wav").string();
  // Two seconds is long enough that silence right after stop() or assign() comes from the call,
  // not from the clip running out.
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
  // The count covers the whole test, so the earlier stops and clip changes must have logged
  // nothing.
  ASSERT_EQ(log_.size(), 1u) << "a clip that does not load is reported";
  EXPECT_NE(log_[0].find("missing.wav"), std::string::npos);
}

TEST_F(AudioTest, AClipThatIsTooLargeOrNoFileIsRefusedUnreadAndSaidOnce) {
  // As the content check refuses them: a clip larger than a clip may be (a long WAV under an
  // MP3's name is decoded by its content, not its name), a FIFO that would block the read.
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  MixerAudio audio(sink());
  ASSERT_TRUE(audio.open());
  const std::string large = (dir_ / "large.mp3").string();
  write_tone(large, 200.0, 440.0);  // 200 s at 44 100 bytes a second: over 8 MiB
  ASSERT_GT(fs::file_size(large), engine::limits::max_sound_file_bytes);
  const std::string fifo = (dir_ / "fifo.wav").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const int source = audio.add_source();
  for (const std::string& file : {large, fifo}) {
    log_.clear();
    audio.assign(source, file);
    audio.play(source);
    audio.play(source);
    EXPECT_FALSE(audio.is_playing(source)) << file;
    ASSERT_EQ(log_.size(), 1u) << file;
    EXPECT_NE(log_[0].find(file), std::string::npos) << log_[0];
    EXPECT_NE(log_[0].find(file == large ? "more than the" : "not a regular file"),
              std::string::npos)
        << log_[0];
  }
  // A clip of a sound's size plays.
  log_.clear();
  audio.assign(source, tone_);
  audio.play(source);
  EXPECT_TRUE(audio.is_playing(source));
  EXPECT_TRUE(log_.empty()) << log_[0];
}

}  // namespace
}  // namespace bw::sdl
