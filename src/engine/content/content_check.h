#pragma once
// The content check: every scene file loads, every asset the scenes name exists, every
// asset path the catalogue lets the app build exists (by set kind: pictures, text images,
// reading prompts, word sounds, diagram views), the word tables match the catalogue, the
// scenes the app can move to are there, and the diagram scenes hold the objects the
// quizzes and the learn browser name by word number. Files are found by the app's own
// resolver, so a link out of the content root fails here as it fails in the app; with a
// probe, every asset found is also opened by the app's decoders.

#include <iosfwd>
#include <string>
#include <vector>

namespace bw::engine {

class AssetProbe;

struct ContentReport {
  std::vector<std::string> faults;
  int scenes = 0;
  int assets = 0;
};

// probe: opens every asset found; none checks only that they are there.
ContentReport check_content(const std::string& content_root, const std::string& banner_keyword,
                            AssetProbe* probe = nullptr);

// Prints the faults, one a line, and a summary; the exit code (0: no fault).
int run_content_check(const std::string& content_root, const std::string& banner_keyword,
                      std::ostream& out, std::ostream& err, AssetProbe* probe = nullptr);

}  // namespace bw::engine
