#pragma once
// The content check: every scene file loads, every asset the scenes name exists, every
// asset path the catalogue lets the app build exists (by set kind: pictures, text images,
// reading prompts, word sounds, diagram views), the word tables match the catalogue, the
// scenes the app can move to are there, and the diagram scenes hold the objects the
// quizzes and the learn browser name by word number.

#include <iosfwd>
#include <string>
#include <vector>

namespace bw::engine {

struct ContentReport {
  std::vector<std::string> faults;
  int scenes = 0;
  int assets = 0;
};

ContentReport check_content(const std::string& content_root, const std::string& banner_keyword);

// Prints the faults, one a line, and a summary; the exit code (0: no fault).
int run_content_check(const std::string& content_root, const std::string& banner_keyword,
                      std::ostream& out, std::ostream& err);

}  // namespace bw::engine
