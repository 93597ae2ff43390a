// The store file: any bytes give keys of 32-bit integers, dropped keys or a reason it is
// damaged, never an exception or a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/store/file_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bw::engine::StoreText store = bw::engine::parse_store_text(text);
  if (!store.damaged.empty() && (!store.values.empty() || !store.dropped.empty())) {
    __builtin_trap();
  }
  return 0;
}
