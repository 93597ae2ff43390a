#pragma once
// The audio source on the controller's own scene object, which plays words and clicks.

#include "platform/handles.h"

namespace bw::platform {

class Audio {
 public:
  virtual ~Audio() = default;
  // The audio source of the controller's scene object, or none.
  virtual AudioSourceRef own_audio_source() = 0;
  virtual void stop_audio(AudioSourceRef source) = 0;
  // An empty clip leaves the source without a clip: playing it is silent.
  virtual void assign_clip(AudioSourceRef source, const SoundRef& clip) = 0;
  virtual void play_audio(AudioSourceRef source) = 0;
};

}  // namespace bw::platform
