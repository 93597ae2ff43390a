#pragma once
// The device around the app: the back key, links, quitting and the debug log.

#include <string>

namespace bw::platform {

class Device {
 public:
  virtual ~Device() = default;
  // True in the frame in which the back key (Escape, key code 27) went down.
  virtual bool back_key_pressed() const = 0;
  virtual void open_url(const std::string& url) = 0;
  virtual void quit_application() = 0;
  virtual void log_info(const std::string& line) = 0;
};

}  // namespace bw::platform
