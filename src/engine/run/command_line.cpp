/*
 * Turns the program's arguments into AppOptions in one pass from left to right, starting from the
 * defaults. The first fault ends the parse with a message in error and no options; a fault that
 * depends on two options together is looked for after the loop, when the whole line has been read.
 * On success error is left untouched, so callers should test the returned optional.
 */
#include <charconv>

#include "engine/run/app_options.h"

namespace bw::engine {

std::string usage_text() {
  return "usage: bodywords [--content DIR] [--data-dir DIR] [--seed N]\n"
         "       bodywords --headless [--seed N] [--data-dir DIR] [--script FILE] [--content DIR]\n"
         "       bodywords --check-content [--content DIR]\n"
         "\n"
         "  (no mode)        open the app in a window\n"
         "  --headless       run without a window on a virtual clock, reading commands from\n"
         "                   FILE or standard input (no --script, or --script -): tap NAME,\n"
         "                   tapat X Y, back, key NAME, wait SECONDS, wait-days N,\n"
         "                   frames N, screen W H (lay out for a screen of that size),\n"
         "                   call OPERATION [ARGUMENT], dump, shot FILE.png,\n"
         "                   pinch X Y FACTOR, drag X1 Y1 X2 Y2 (zoom a diagram)\n"
         "  --check-content  load every scene and check every asset the app can ask for\n"
         "  --content DIR    the content root\n"
         "  --data-dir DIR   where the app keeps what it stores (headless default: memory)\n"
         "  --seed N         the seed of the random source\n"
         "  --exit-after-first-frame  close the window after its first frame, printing\n"
         "                   \"first-frame-ns N\" (the monotonic clock then), to time start-up\n";
}

std::optional<AppOptions> parse_command_line(const std::vector<std::string>& args,
                                             const std::string& default_content_dir,
                                             std::string& error) {
  AppOptions options;
  options.content_dir = default_content_dir;
  bool mode_given = false;
  // Repeating the same mode flag is accepted; only a different second mode is refused. mode_given
  // is needed because options.mode starts as window, which would otherwise look like a mode
  // already chosen.
  const auto set_mode = [&](AppOptions::Mode mode, const std::string& flag) {
    if (mode_given && options.mode != mode) {
      error = flag + " cannot be combined with another mode";
      return false;
    }
    options.mode = mode;
    mode_given = true;
    return true;
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the argument after the flag and moves i onto it, so the loop does not read the value
    // as a flag. The value is taken as it is, even with a leading dash, which lets "--script -"
    // through.
    const auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (arg == "--headless") {
      if (!set_mode(AppOptions::Mode::headless, arg)) return std::nullopt;
    } else if (arg == "--check-content") {
      if (!set_mode(AppOptions::Mode::check_content, arg)) return std::nullopt;
    } else if (arg == "--help" || arg == "-h") {
      // Help skips set_mode, so it wins over a mode given earlier, and it returns at once, so
      // later arguments are not checked. A fault before it still ends the parse first.
      options.mode = AppOptions::Mode::help;
      return options;
    } else if (arg == "--content") {
      const std::string* v = value();
      if (v == nullptr) return std::nullopt;
      options.content_dir = *v;
    } else if (arg == "--data-dir") {
      const std::string* v = value();
      if (v == nullptr) return std::nullopt;
      options.data_dir = *v;
    } else if (arg == "--script") {
      const std::string* v = value();
      if (v == nullptr) return std::nullopt;
      options.script = *v;
    } else if (arg == "--exit-after-first-frame") {
      options.exit_after_first_frame = true;
    } else if (arg == "--seed") {
      const std::string* v = value();
      if (v == nullptr) return std::nullopt;
      std::uint32_t seed = 0;
      const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), seed);
      // Both tests are needed: for "12x" the conversion succeeds with 12 but stops at the x, so
      // only the end pointer shows the fault. An empty value, "-1" and 4294967296 fail through ec,
      // as no digits, a sign that unsigned parsing does not take, and an overflow.
      if (ec != std::errc() || end != v->data() + v->size()) {
        error = "--seed needs a whole number from 0 to 4294967295, not \"" + *v + "\"";
        return std::nullopt;
      }
      options.seed = seed;
    } else {
      error = "unknown argument \"" + arg + "\"";
      return std::nullopt;
    }
  }
  // Checked after the loop so that --script may come before --headless. An empty script value
  // counts as none given.
  if (!options.script.empty() && options.mode != AppOptions::Mode::headless) {
    error = "--script needs --headless";
    return std::nullopt;
  }
  return options;
}

}  // namespace bw::engine
