/*
 * Fills in the session options for a browser page from what the caller passes in: the files, the
 * seed, the stored numbers and the function that writes them back.
 */
#include "frontend_web/page_parts.h"

#include <ctime>
#include <utility>

#include "engine/run/calendar_day.h"
#include "engine/run/composition.h"

namespace bw::web {

engine::SessionOptions page_session(std::uint32_t seed,
                                    std::shared_ptr<const engine::MemoryFiles> files,
                                    std::map<std::string, double> stored, PageStore::Write write) {
  engine::SessionOptions session;
  session.files = std::move(files);
  session.seed = seed;
  // The browser's own time zone.
  session.today = [] { return engine::local_calendar_day(std::time(nullptr)); };
  // The lambda owns the stored numbers and the write function, as it may run after page_session
  // has returned. Each call builds its values afresh from those captured numbers.
  session.open_store = [stored = std::move(stored),
                        write](engine::StoreLog log) -> std::unique_ptr<engine::KeyValueStore> {
    std::map<std::string, std::int32_t> values;
    for (const auto& [key, value] : stored) {
      if (const auto kept = engine::stored_int_of(value)) {
        values[key] = *kept;
      } else if (log) {
        // Without a log the key is dropped silently; either way the loop goes on to the next key.
        log("store: the value of \"" + key +
            "\" is not a 32-bit integer; that key is dropped, the others are kept");
      }
    }
    return std::make_unique<PageStore>(std::move(values), write);
  };
  session.make_ads = engine::house_ads();
  session.make_controller = engine::app_controller();
  return session;
}

}  // namespace bw::web
