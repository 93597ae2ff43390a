/*
 * Drives a session with lines of text in place of a window. The outer run_headless chooses between
 * standard input and a script file; the inner one opens the first scene and hands each line to a
 * Driver, which checks the words and calls the session. A refused command throws CommandError,
 * which the loop reports with its line number before it goes on, so one bad line does not stop the
 * rest. Dumps go to out and complaints to err. The result is 0 without faults, 1 with some, and 2
 * when the run could not start.
 */
#include "frontend_headless/headless.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "engine/access/focus.h"
#include "engine/limits.h"
#include "engine/run/frontend.h"
#include "engine/run/session.h"
#include "engine/scene/operations.h"
#include "frontend_headless/headless_parts.h"

namespace bw::engine {

namespace {

// The loop in run_headless catches this type alone, so a refusal must be thrown as one; any other
// exception leaves the loop and ends the run.
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Quotes mean nothing here: a quoted argument with spaces falls into several words, which is why
// call goes back to the raw text for it.
std::vector<std::string> split_words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    std::size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    // Blanks at the end leave start equal to i, and no empty word is added for them.
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

// The result points into the caller's text and is good only while that text lives.
std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

// Takes the number only when it uses up the whole text. "12x" stops early at the x, and
// 99999999999 is out of range for a 32-bit Number; both are refused.
template <typename Number>
Number number_of(const std::string& text, const char* what) {
  Number value{};
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || stop != end) {
    throw CommandError(std::string("expected ") + what + ", not \"" + text + "\"");
  }
  return value;
}

// A decimal number as from_chars reads one ("-12.5", "3e2"; no sign "+", no spaces, no hex),
// written out here because not every standard library has from_chars for floating point.
double decimal_of(const std::string& text, const char* what) {
  std::size_t i = 0;
  auto digits = [&] {
    const std::size_t from = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    return i - from;
  };
  if (i < text.size() && text[i] == '-') ++i;
  // Digits on either side of the point count together, so "5." and ".5" pass while "." and "-"
  // have none and are refused.
  std::size_t mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  bool valid = mantissa > 0;
  if (valid && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    valid = digits() > 0;
  }
  // The whole text must have been used. This also keeps out what strtod would accept but the
  // grammar above does not, such as "inf", "nan" and "0x10".
  if (!valid || i != text.size()) {
    throw CommandError(std::string("expected ") + what + ", not \"" + text + "\"");
  }
  // A value too large for a double, such as 1e999, comes back as infinity, so the callers check
  // finiteness or range themselves.
  return std::strtod(text.c_str(), nullptr);
}

float coordinate_of(const std::string& text) {
  const double value = decimal_of(text, "a number");
  if (!std::isfinite(value)) throw CommandError("expected a finite number, not \"" + text + "\"");
  return static_cast<float>(value);
}

// The text as it may go to a terminal: control bytes (an escape sequence would be obeyed by
// it) and bytes that are no UTF-8 written as \xNN; other characters as they are.
std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Writes the high half of the byte first: 0x1B becomes \x1b.
  const auto escape = [&](unsigned char byte) {
    static constexpr char hex[] = "0123456789abcdef";
    out += "\\x";
    out += hex[byte >> 4];
    out += hex[byte & 0xF];
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if (byte < 0x20 || byte == 0x7F) {
        escape(byte);
      } else {
        out += static_cast<char>(byte);
      }
      ++i;
      continue;
    }
    // The length of a well-formed UTF-8 sequence starting here, or 0.
    std::size_t length = byte >= 0xC2 && byte <= 0xDF   ? 2
                         : byte >= 0xE0 && byte <= 0xEF ? 3
                         : byte >= 0xF0 && byte <= 0xF4 ? 4
                                                        : 0;
    // A sequence cut short by the end of the text reads as 0 there, which is no continuation byte.
    // Setting length to 0 marks the sequence as malformed and ends the loop too.
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
      if ((next & 0xC0) != 0x80) length = 0;
    }
    // C1 controls (U+0080 to U+009F) are controls too.
    const bool c1 = length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
    if (length == 0 || c1) {
      // One byte is escaped and the scan resumes at the next. The C1 control C2 9B thus comes out
      // as \xc2\x9b, because 9B cannot start a sequence and is escaped in its turn.
      escape(byte);
      ++i;
      continue;
    }
    out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

// The count includes the command itself, so "tap NAME" asks for 2.
void expect_words(const std::vector<std::string>& words, std::size_t count, const char* usage) {
  if (words.size() != count) throw CommandError(std::string("usage: ") + usage);
}

// Keeps references to the session and the output, so both must outlive it.
class Driver {
 public:
  Driver(Session& session, std::ostream& out, FrameRenderer* renderer)
      : session_(session), out_(out), renderer_(renderer) {}

  // Runs one line. Numbers are parsed and checked against their limits before the session is
  // called, so a refused value never reaches it.
  void run(std::string_view line) {
    const std::string_view text = trim(line);
    // With blank lines gone here, the split below yields at least one word and words[0] exists.
    if (text.empty() || text.front() == '#') return;
    const std::vector<std::string> words = split_words(text);
    const std::string& command = words[0];

    if (command == "tap") {
      expect_words(words, 2, "tap NAME");
      if (!session_.tap(words[1])) {
        throw CommandError("no active object \"" + words[1] + "\" in scene \"" +
                           session_.scene_name() + "\"");
      }
    } else if (command == "tapat") {
      expect_words(words, 3, "tapat X Y");
      session_.tap_at(coordinate_of(words[1]), coordinate_of(words[2]));
    } else if (command == "back") {
      expect_words(words, 1, "back");
      session_.back();
    } else if (command == "key") {
      expect_words(words, 2, "key NAME");
      const auto key = key_named(words[1]);
      if (!key) {
        throw CommandError("unknown key \"" + words[1] +
                           "\" (tab, shift+tab, left, right, up, down, enter, space, escape)");
      }
      session_.key(*key);
    } else if (command == "wait") {
      expect_words(words, 2, "wait SECONDS");
      const double seconds = decimal_of(words[1], "a number of seconds");
      // Zero is allowed. 1e999, read as infinity, fails the upper bound.
      if (!(seconds >= 0) || seconds > limits::max_wait_seconds) {
        throw CommandError("refused: a wait is from 0 to " +
                           std::to_string(static_cast<int>(limits::max_wait_seconds)) +
                           " seconds, not \"" + words[1] + "\"");
      }
      session_.wait(seconds);
    } else if (command == "wait-days") {
      expect_words(words, 2, "wait-days N");
      // Read wider than the session takes it, so that a count too big for 32 bits still gets the
      // message about the range; it is narrowed only after the check.
      const long long days = number_of<long long>(words[1], "a whole number of days");
      if (days < 0 || days > limits::max_wait_days) {
        throw CommandError("refused: wait-days moves the calendar on by 0 to " +
                           std::to_string(limits::max_wait_days) + " days, not \"" + words[1] +
                           "\"");
      }
      session_.wait_days(static_cast<std::int32_t>(days));
    } else if (command == "frames") {
      expect_words(words, 2, "frames N");
      const long long n = number_of<long long>(words[1], "a whole number of frames");
      if (n < 0 || n > limits::max_frames_per_command) {
        throw CommandError("refused: frames asks for 0 to " +
                           std::to_string(limits::max_frames_per_command) +
                           " frames at a time, not \"" + words[1] + "\"");
      }
      session_.frames(static_cast<int>(n));
    } else if (command == "screen") {
      // A window or a page of that size: the scene is laid out for its shape, as the
      // frontends do when their screen changes.
      expect_words(words, 3, "screen WIDTH HEIGHT");
      const double w = decimal_of(words[1], "a width in pixels");
      const double h = decimal_of(words[2], "a height in pixels");
      if (!(w >= 1 && w <= limits::max_scene_side) || !(h >= 1 && h <= limits::max_scene_side)) {
        throw CommandError("refused: a screen is from 1 to " +
                           std::to_string(static_cast<int>(limits::max_scene_side)) +
                           " pixels on each side");
      }
      // The shape is height over width: 800 by 400 gives 0.5. The check above keeps w at 1 or
      // more, so the division is never by zero.
      session_.set_screen_shape(static_cast<float>(h / w));
    } else if (command == "call") {
      call(text, words);
    } else if (command == "dump") {
      expect_words(words, 1, "dump");
      dump();
    } else if (command == "shot") {
      expect_words(words, 2, "shot FILE.png");
      shot(words[1]);
    } else if (command == "pinch") {
      // Two fingers spreading (a factor above 1) or closing about a point.
      expect_words(words, 4, "pinch X Y FACTOR");
      const Point at{coordinate_of(words[1]), coordinate_of(words[2])};
      const double factor = decimal_of(words[3], "a zoom factor");
      // The upper bound also stops an infinite factor before it is cast to float.
      if (!(factor > 0) || factor > limits::max_coordinate) {
        throw CommandError("refused: a pinch's factor is above 0, not \"" + words[3] + "\"");
      }
      // One point serves as both ends, so a pinch scales without moving; drag does the opposite,
      // with two points and a factor of 1.
      session_.zoom(at, at, static_cast<float>(factor));
    } else if (command == "drag") {
      expect_words(words, 5, "drag X1 Y1 X2 Y2");
      session_.zoom({coordinate_of(words[1]), coordinate_of(words[2])},
                    {coordinate_of(words[3]), coordinate_of(words[4])}, 1.0f);
    } else {
      throw CommandError(
          "unknown command \"" + command +
          "\" (tap, tapat, back, key, wait, wait-days, frames, screen, call, dump, shot, "
          "pinch, drag)");
    }
  }

  // Flushed at once, so that a program reading the output gets the dump before the next command
  // runs.
  void dump() { out_ << session_.dump_json() << '\n' << std::flush; }

 private:
  // The kind of argument the operation declares decides how the rest of the line is read. The
  // search for the operation's name starts past the word "call", or a name such as "all" would be
  // found inside it.
  void call(std::string_view text, const std::vector<std::string>& words) {
    if (words.size() < 2) throw CommandError("usage: call OPERATION [ARGUMENT]");
    const OperationInfo* operation = find_operation(words[1]);
    if (operation == nullptr) throw CommandError("unknown operation \"" + words[1] + "\"");
    // The argument is the rest of the line: a word, or a JSON string for one with spaces
    // or an empty one.
    std::string_view rest =
        trim(text.substr(text.find(words[1], words[0].size()) + words[1].size()));
    std::optional<std::variant<std::string, std::int32_t>> arg;
    switch (operation->arg) {
      case ArgKind::none:
        if (!rest.empty()) throw CommandError("\"" + words[1] + "\" takes no argument");
        break;
      case ArgKind::integer:
        if (words.size() != 3) throw CommandError("\"" + words[1] + "\" takes an integer argument");
        // A value outside 32 bits is refused by number_of, not wrapped.
        arg = number_of<std::int32_t>(words[2], "a 32-bit integer");
        break;
      case ArgKind::string:
        if (rest.empty()) throw CommandError("\"" + words[1] + "\" takes a string argument");
        if (rest.front() == '"') {
          try {
            // The whole rest must be one JSON value: in "a b" c, the text after the closing quote
            // makes the parser throw. The catch turns that into a CommandError, since the parser's
            // own exception would end the run.
            const auto parsed = nlohmann::json::parse(rest);
            if (!parsed.is_string()) throw CommandError("expected a quoted string");
            arg = parsed.get<std::string>();
          } catch (const nlohmann::json::exception&) {
            throw CommandError("expected a quoted string, not " + std::string(rest));
          }
        } else {
          // Taking words[2] alone would silently lose the words after it.
          if (words.size() != 3) {
            throw CommandError("an argument with spaces is written as a quoted string");
          }
          arg = words[2];
        }
        break;
    }
    // For an operation without an argument, arg is still empty here.
    session_.call(words[1], std::move(arg));
  }

  void shot(const std::string& file) {
    if (renderer_ == nullptr) {
      throw CommandError("shot needs the window frontend's renderer; this build has none");
    }
    std::string error;
    if (!renderer_->save_png(session_.draw_list(), file, error)) {
      throw CommandError("could not write " + file + ": " + error);
    }
  }

  Session& session_;
  std::ostream& out_;
  // Borrowed, and null when nothing can draw; shot is the one command that needs it.
  FrameRenderer* renderer_;
};

enum class LineRead { line, too_long, end };

// One line without its end; at most limit bytes of it are kept, and a longer line is not
// read past its limit.
LineRead read_line(std::istream& in, std::string& line, std::size_t limit) {
  line.clear();
  // Reading from the buffer directly bypasses the stream's own state, so the end of input has to
  // be recorded by hand below.
  std::streambuf* buffer = in.rdbuf();
  if (buffer == nullptr) return LineRead::end;
  while (true) {
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      // A last line without a newline still counts as a line; the next call then finds nothing and
      // reports the end.
      return line.empty() ? LineRead::end : LineRead::line;
    }
    if (c == '\n') return LineRead::line;
    // Tested after the newline, so a line of exactly limit bytes passes. With a limit of 4, "abcd"
    // is read whole, and "abcde" is refused at the e with "abcd" kept.
    if (line.size() == limit) return LineRead::too_long;
    line.push_back(static_cast<char>(c));
  }
}

}  // namespace

int run_headless(const AppOptions& options, std::istream& in, std::ostream& out, std::ostream& err,
                 FrameRenderer* renderer) {
  Session session(headless_session(options));
  session.open(first_scene);
  // Whether the scene opened is judged by the name the session now reports.
  if (session.scene_name() != first_scene) {
    err << "bodywords: no scene \"" << first_scene << "\" in the content at " << options.content_dir
        << "; bodywords --check-content says why\n";
    // The session's log events hold the reasons, so they are printed before giving up; other kinds
    // are passed over.
    for (const Event& event : session.take_events()) {
      if (event.kind == "log") err << "  " << event.value.value_or("") << '\n';
    }
    return 2;
  }

  Driver driver(session, out, renderer);
  const std::string source =
      options.script.empty() || options.script == "-" ? "<stdin>" : options.script;
  int faults = 0;
  std::string line;
  // Counts blank lines and comments too, so the number matches the line in the script.
  for (int number = 1;; ++number) {
    const LineRead read = read_line(in, line, limits::max_command_line_bytes);
    if (read == LineRead::end) break;
    if (read == LineRead::too_long) {
      err << printable(source) << ":" << number << ": refused: a line longer than "
          << limits::max_command_line_bytes << " bytes; the rest of the input is not read\n";
      ++faults;
      // The tail of the long line is still in the stream, and reading on would run it as a command
      // of its own.
      break;
    }
    try {
      driver.run(line);
    } catch (const CommandError& e) {
      // The message and the line both carry text from the input, so they are made printable
      // together.
      err << printable(source) << ":" << number << ": "
          << printable(std::string(e.what()) + ": " + std::string(trim(line))) << '\n';
      ++faults;
    }
    // Looked at after a refused line as well. The closing dump shows the state in which the
    // session quit, and later lines are not run.
    if (session.quit_requested()) {
      driver.dump();
      break;
    }
  }
  return faults == 0 ? 0 : 1;
}

int run_headless(const AppOptions& options, std::ostream& out, std::ostream& err,
                 FrameRenderer* renderer) {
  if (options.script.empty() || options.script == "-") {
    return run_headless(options, std::cin, out, err, renderer);
  }
  std::error_code error;
  // On some systems a folder opens as a stream and then reads as empty, which would pass for a
  // script without commands. If the look itself fails, the answer is false and the open below
  // decides.
  if (std::filesystem::is_directory(options.script, error)) {
    err << "bodywords: the script " << options.script << " is a folder, not a file of commands\n";
    return 2;
  }
  // Binary mode leaves line ends as they are; the carriage return of a CRLF file is whitespace and
  // is trimmed in Driver::run.
  std::ifstream script(options.script, std::ios::binary);
  if (!script) {
    err << "bodywords: cannot read the script " << options.script << ": "
        << std::generic_category().message(errno) << '\n';
    return 2;
  }
  return run_headless(options, script, out, err, renderer);
}

}  // namespace bw::engine
