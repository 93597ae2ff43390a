/*
 * Fills in the session options for the desktop: files from the content folder, a file store where
 * there is a data folder, the seed, the calendar, the ads and the controller.
 */
#include "frontend_sdl/window_parts.h"

#include <ctime>
#include <filesystem>
#include <memory>
#include <random>

#include "engine/content/file_access.h"
#include "engine/run/calendar_day.h"
#include "engine/run/composition.h"
#include "engine/store/file_store.h"

namespace bw::sdl {

engine::SessionOptions window_session(const engine::AppOptions& options,
                                      engine::WindowFrontend& frontend) {
  engine::SessionOptions session;
  session.files = std::make_shared<engine::DiskFiles>(options.content_dir);
  const std::filesystem::path data =
      options.data_dir.empty() ? frontend.data_folder() : std::filesystem::path(options.data_dir);
  // With no --data and no folder from the frontend, open_store is left as SessionOptions has it.
  if (!data.empty()) {
    session.open_store = engine::file_store_in(data, engine::FileStore::Writes::behind);
  }
  // What counts is whether a seed was given, so a given 0 is used as it is.
  session.seed = options.seed ? *options.seed : std::random_device{}();
  session.today = [] { return engine::local_calendar_day(std::time(nullptr)); };
  session.make_ads = engine::house_ads();
  session.make_controller = engine::app_controller();
  return session;
}

}  // namespace bw::sdl
