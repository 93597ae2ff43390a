#pragma once
// The objects of the current scene, reached by name.

#include <functional>
#include <string>

#include "platform/handles.h"

namespace bw::platform {

using ClickHandler = std::function<void()>;

class Ui {
 public:
  virtual ~Ui() = default;
  // Finds an object of the current scene by name; only an active object is found.
  virtual ObjectRef find_object(const std::string& name) const = 0;
  virtual void activate_object(ObjectRef object, bool active) = 0;
  // Group opacity, 0 (invisible) to 1; an invisible button still takes taps.
  virtual float opacity_of(ObjectRef object) const = 0;
  virtual void apply_opacity(ObjectRef object, float opacity) = 0;
  // Shows a picture in an image object; an empty picture leaves it without one.
  virtual void show_picture(ObjectRef object, const PictureRef& picture) = 0;
  virtual void write_text(ObjectRef object, const std::string& text) = 0;
  virtual void enable_button(ObjectRef object, bool enabled) = 0;
  // Removes the handlers attached at run time; those of the scene data stay.
  virtual void clear_click_handlers(ObjectRef object) = 0;
  virtual void attach_click_handler(ObjectRef object, ClickHandler handler) = 0;
};

}  // namespace bw::platform
