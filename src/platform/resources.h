#pragma once
// Assets by logical path: "/"-separated, relative to the content root, no extension.
// A missing asset gives an empty handle.

#include <string>

#include "platform/handles.h"

namespace bw::platform {

class Resources {
 public:
  virtual ~Resources() = default;
  virtual PictureRef load_picture(const std::string& path) = 0;
  virtual SoundRef load_sound(const std::string& path) = 0;
};

}  // namespace bw::platform
