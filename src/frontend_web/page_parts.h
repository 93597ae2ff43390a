#pragma once
// The app in a browser page, composed: what its session is made of.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/content/file_access.h"
#include "engine/run/session.h"
#include "frontend_web/page_store.h"

namespace bw::web {

// The files the page fetched for the engine (the content index, the scenes, the word
// tables), every other listed asset served beside the page; the store the page read from
// IndexedDB (its numbers as the browser holds them: a key whose value is no 32-bit integer is
// dropped, and the log says so, as on the desktop), each write handed back to it; the browser's
// calendar; the page's seed; the house banners and the app's controller.
engine::SessionOptions page_session(std::uint32_t seed,
                                    std::shared_ptr<const engine::MemoryFiles> files,
                                    std::map<std::string, double> stored, PageStore::Write write);

}  // namespace bw::web
