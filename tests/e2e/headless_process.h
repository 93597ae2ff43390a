#pragma once
// The app's binary run headless as a child process: commands go to its standard input one
// line at a time, dumps come back one line each, so a test can look before it taps.

#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace bw::testing {

class HeadlessProcess {
 public:
  // Starts BODYWORDS_BINARY with the arguments and the extra environment ("NAME=value").
  explicit HeadlessProcess(const std::vector<std::string>& args,
                           const std::vector<std::string>& environment = {});
  ~HeadlessProcess();
  HeadlessProcess(const HeadlessProcess&) = delete;
  HeadlessProcess& operator=(const HeadlessProcess&) = delete;

  void send(const std::string& line);
  // Sends "dump" and reads the line it prints.
  nlohmann::json dump();
  // The next line of standard output; none at its end.
  std::optional<std::string> read_line();
  // Closes standard input and waits; the exit code.
  int finish();
  const std::string& errors() const { return errors_; }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  int err_ = -1;
  std::string buffered_;
  std::string errors_;
  std::optional<int> code_;
};

// The object of that name in a dump (a test failure and {} when there is none).
nlohmann::json object_named(const nlohmann::json& dump, const std::string& name);
// True when the dump's events hold this one.
bool has_event(const nlohmann::json& dump, const nlohmann::json& event);

// Runs the binary to its end with the given standard input.
struct Finished {
  int code;
  std::string out;
  std::string err;
};
Finished run_to_end(const std::vector<std::string>& args, const std::string& input,
                    const std::vector<std::string>& environment = {});

}  // namespace bw::testing
