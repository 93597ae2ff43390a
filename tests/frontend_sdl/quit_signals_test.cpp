#include "frontend_sdl/quit_signals.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace bw::sdl {
namespace {

// Stands for SDL's handler: it only notes the signal, for an event loop to see.
volatile sig_atomic_t noted = 0;
void note(int) { noted = 1; }

enum class Loop { answers, busy };

struct ChildEnd {
  int status = 0;
  double seconds = 0;
};

// A child that installs a noting handler as SDL would, bounds the signals, tells the parent it
// is ready and then answers the note by returning 0, or stays busy for ten seconds.
ChildEnd run_child(Loop loop, int grace_ms, int signals) {
  int ready[2];
  if (::pipe(ready) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ready[0]);
    std::signal(SIGTERM, note);
    std::signal(SIGINT, note);
    bound_quit_signals(grace_ms);
    const char byte = 1;
    if (::write(ready[1], &byte, 1) != 1) ::_exit(4);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      if (loop == Loop::answers && noted != 0) ::_exit(0);
    }
    ::_exit(5);
  }
  ::close(ready[1]);
  char byte = 0;
  const bool up = ::read(ready[0], &byte, 1) == 1;
  ::close(ready[0]);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; up && i < signals; ++i) {
    ::kill(child, i == 0 ? SIGTERM : SIGINT);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ChildEnd run;
  ::waitpid(child, &run.status, 0);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return run;
}

TEST(QuitSignals, EndTheAppPromptlyWhateverItIsDoing) {
  struct Case {
    const char* what;
    Loop loop;
    int grace_ms;
    int signals;
    int exit_code;
    double at_least;
    double at_most;
  };
  const Case cases[] = {
      {"a loop that answers ends by itself, untouched", Loop::answers, 5000, 1, 0, 0, 1},
      {"a busy loop is ended when the grace is over", Loop::busy, 300, 1, 128 + SIGTERM, 0.25, 2},
      {"a second signal ends it at once", Loop::busy, 8000, 2, 128 + SIGINT, 0, 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ChildEnd run = run_child(c.loop, c.grace_ms, c.signals);
    ASSERT_TRUE(WIFEXITED(run.status)) << "status " << run.status;
    EXPECT_EQ(WEXITSTATUS(run.status), c.exit_code);
    EXPECT_GE(run.seconds, c.at_least);
    EXPECT_LE(run.seconds, c.at_most);
  }
}

}  // namespace
}  // namespace bw::sdl
