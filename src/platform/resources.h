#pragma once
// Assets by logical path: "/"-separated, relative to the content root, no extension.
// A missing asset gives an empty handle.

#include <cstdint>
#include <string>

#include "platform/handles.h"

namespace bw::platform {

class Resources {
 public:
  virtual ~Resources() = default;
  virtual PictureRef load_picture(const std::string& path) = 0;
  virtual SoundRef load_sound(const std::string& path) = 0;
  // Whether words a and b of a set are related: the structure of one lies within the
  // other's (a thumb and its fingernail). False where the content says nothing.
  virtual bool words_related(const std::string& set, std::int32_t a, std::int32_t b) = 0;
};

}  // namespace bw::platform
