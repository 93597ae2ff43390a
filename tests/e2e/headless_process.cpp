/*
 * Starts the app as a child process joined to the test by three pipes, one for each standard
 * stream. A test either talks to it in turns, writing a command and reading the line that answers
 * it, or passes a whole script at once through run_to_end. Output that has been read but not yet
 * handed out stays in one buffer, shared by the line reader and the final drain. Ending goes in a
 * fixed order: close the input, drain both outputs, then collect the exit code, which is kept so
 * that finishing twice does no harm.
 */
#include "headless_process.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace bw::testing {

namespace {

// Reads both pipes to their ends together, so that the child never blocks on a full one.
void read_both(int out, int err, std::string& out_text, std::string& err_text) {
  pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
  int open = 2;
  char buffer[65536];
  while (open > 0) {
    // Waits without a time limit; the loop ends when both pipes have reached their end, normally
    // when the child exits.
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (auto& fd : fds) {
      if (fd.fd < 0 || fd.revents == 0) continue;
      const ssize_t n = ::read(fd.fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // poll skips negative descriptors, so a finished pipe no longer wakes the loop while the
        // other is still open.
        fd.fd = -1;
        --open;
        continue;
      }
      (&fd == &fds[0] ? out_text : err_text).append(buffer, static_cast<std::size_t>(n));
    }
  }
}

}  // namespace

HeadlessProcess::HeadlessProcess(const std::vector<std::string>& args,
                                 const std::vector<std::string>& environment) {
  int to_child[2], from_child[2], errors[2];
  if (::pipe(to_child) != 0 || ::pipe(from_child) != 0 || ::pipe(errors) != 0) {
    throw std::runtime_error("pipe failed");
  }
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::dup2(to_child[0], 0);
    ::dup2(from_child[1], 1);
    ::dup2(errors[1], 2);
    // The child must drop the original pipe ends after copying them. If it kept the write end of
    // its own input, it would never see that input end, and finish would wait forever.
    for (int fd : {to_child[0], to_child[1], from_child[0], from_child[1], errors[0], errors[1]}) {
      ::close(fd);
    }
    for (const auto& variable : environment) {
      // A name alone removes the variable; otherwise the first "=" splits it, so "A=b=c" sets A to
      // "b=c".
      const auto equals = variable.find('=');
      if (equals == std::string::npos) {
        ::unsetenv(variable.c_str());
      } else {
        ::setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
      }
    }
    std::vector<char*> argv;
    std::string binary = BODYWORDS_BINARY;
    argv.push_back(binary.data());
    // execv wants writable char pointers, so the arguments are copied; the copies must stay alive
    // until the call.
    std::vector<std::string> copies = args;
    for (auto& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(to_child[0]);
  ::close(from_child[1]);
  ::close(errors[1]);
  in_ = to_child[1];
  out_ = from_child[0];
  err_ = errors[0];
  ::signal(SIGPIPE, SIG_IGN);
}

HeadlessProcess::~HeadlessProcess() {
  // Reaps the child when a test leaves early, for instance at a failed ASSERT.
  if (!code_) finish();
}

void HeadlessProcess::send(const std::string& line) {
  const std::string text = line + "\n";
  std::size_t done = 0;
  // A pipe may take only part of the text, so writing resumes where the last call stopped.
  while (done < text.size()) {
    const ssize_t n = ::write(in_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the app has quit and closed its input
    done += static_cast<std::size_t>(n);
  }
}

// Reads may split or join lines: with "a\nb" in the buffer, "a" is returned and "b" waits for the
// rest of its line.
std::optional<std::string> HeadlessProcess::read_line() {
  while (true) {
    const auto newline = buffered_.find('\n');
    if (newline != std::string::npos) {
      std::string line = buffered_.substr(0, newline);
      buffered_.erase(0, newline + 1);
      return line;
    }
    char buffer[65536];
    const ssize_t n = ::read(out_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    buffered_.append(buffer, static_cast<std::size_t>(n));
  }
}

nlohmann::json HeadlessProcess::dump() {
  send("dump");
  const auto line = read_line();
  if (!line) throw std::runtime_error("the app ended before it dumped: " + errors_);
  return nlohmann::json::parse(*line);
}

int HeadlessProcess::finish() {
  if (code_) return *code_;
  if (in_ >= 0) ::close(in_);
  in_ = -1;
  read_both(out_, err_, buffered_, errors_);
  ::close(out_);
  ::close(err_);
  int status = 0;
  // Repeats the wait when a signal interrupts it.
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // Follows the shell's convention: a child ended by signal 6 gives 134.
  code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return *code_;
}

nlohmann::json object_named(const nlohmann::json& dump, const std::string& name) {
  for (const auto& object : dump["objects"]) {
    if (object["name"] == name) return object;
  }
  ADD_FAILURE() << "no object " << name << " in scene " << dump["scene"];
  return nlohmann::json::object();
}

bool has_event(const nlohmann::json& dump, const nlohmann::json& event) {
  // The whole event is compared, so one with an additional field does not match.
  for (const auto& e : dump["events"]) {
    if (e == event) return true;
  }
  return false;
}

Finished run_to_end(const std::vector<std::string>& args, const std::string& input,
                    const std::vector<std::string>& environment) {
  HeadlessProcess process(args, environment);
  process.send(input);
  Finished finished{0, "", ""};
  // Close the input first; the output is read after (a quit may have ended it already).
  finished.code = process.finish();
  while (auto line = process.read_line()) finished.out += *line + "\n";
  finished.err = process.errors();
  return finished;
}

}  // namespace bw::testing
