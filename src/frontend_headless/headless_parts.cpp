/*
 * Builds the session's options from the app's, leaving whatever is not set here, such as
 * open_store without a data folder, at its SessionOptions default.
 */
#include "frontend_headless/headless_parts.h"

#include <memory>

#include "engine/content/file_access.h"
#include "engine/run/composition.h"
#include "engine/store/file_store.h"

namespace bw::engine {

SessionOptions headless_session(const AppOptions& options) {
  SessionOptions session;
  // An explicit seed of 0 stays 0.
  session.seed = options.seed.value_or(1);
  session.files = std::make_shared<DiskFiles>(options.content_dir);
  if (!options.data_dir.empty()) session.open_store = file_store_in(options.data_dir);
  session.make_ads = house_ads();
  session.make_controller = app_controller();
  return session;
}

}  // namespace bw::engine
