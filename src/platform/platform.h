#pragma once
// Everything the logic may ask of the platform, one interface per kind.

#include "platform/ads.h"
#include "platform/audio.h"
#include "platform/calendar.h"
#include "platform/device.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/routines.h"
#include "platform/scenes.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "platform/words.h"

namespace bw::platform {

struct Platform {
  Scenes& scenes;
  Ui& ui;
  Resources& resources;
  Audio& audio;
  Store& store;
  Routines& routines;
  Random& random;
  Device& device;
  Ads& ads;
  Calendar& calendar;
  Words& words;
};

}  // namespace bw::platform
