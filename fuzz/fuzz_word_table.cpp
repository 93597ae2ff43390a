// Word tables: any bytes read into faults and good entries, never an exception or a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/word_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> faults;
  // A two-view set, so that the view check runs too.
  const bw::engine::WordTable table =
      bw::engine::read_word_table(text, "words/muscles.json", "muscles", 6, faults);
  // Every entry but the bad ones has its word, and a bad one always has a fault.
  std::size_t unnamed = 0;
  for (const auto& entry : table.words) unnamed += entry.word.empty() ? 1 : 0;
  if (unnamed > faults.size()) __builtin_trap();
  return 0;
}
