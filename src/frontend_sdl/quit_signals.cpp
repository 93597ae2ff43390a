/*
 * Puts a handler in front of whatever already handles SIGTERM and SIGINT, backed by a one-shot
 * SIGALRM timer. bound_quit_signals saves the earlier actions; on_quit_signal then records the
 * signal, calls the saved action and starts the timer, whose handler exits. They share their state
 * through the globals below.
 */
#include "frontend_sdl/quit_signals.h"

#include <SDL.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

namespace bw::sdl {

namespace {

constexpr int quit_signals[] = {SIGTERM, SIGINT};

// Set once by bound_quit_signals, read by the handlers.
struct sigaction previous_actions[2] = {};
int grace_ms_ = 0;
volatile sig_atomic_t first_signal = 0;

int slot_of(int signal_number) { return signal_number == SIGINT ? 1 : 0; }

void on_grace_over(int) { _exit(128 + first_signal); }

void on_quit_signal(int signal_number) {
  // Either signal counts as the second: SIGTERM followed by SIGINT exits with 130.
  if (first_signal != 0) _exit(128 + signal_number);
  first_signal = signal_number;
  const struct sigaction& previous = previous_actions[slot_of(signal_number)];
  // With no earlier handler to pass the signal to, there is nothing to wait for.
  if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_DFL)
    _exit(128 + signal_number);
  if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
    previous.sa_sigaction(signal_number, nullptr, nullptr);
  } else {
    previous.sa_handler(signal_number);
  }
  // SDL's handler puts itself back with signal(); this one stays in front of it.
  struct sigaction again = {};
  again.sa_handler = on_quit_signal;
  sigemptyset(&again.sa_mask);
  again.sa_flags = SA_RESTART;
  sigaction(signal_number, &again, nullptr);
  itimerval grace = {};
  // tv_usec must stay below a million, so 2500 ms becomes 2 s and 500000 us.
  grace.it_value.tv_sec = grace_ms_ / 1000;
  grace.it_value.tv_usec = static_cast<suseconds_t>(grace_ms_ % 1000) * 1000;
  setitimer(ITIMER_REAL, &grace, nullptr);
}

}  // namespace

void leave_quit_signals_alone() { SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); }

void bound_quit_signals(int grace_ms) {
  // A zero time would disarm the timer instead of firing it, hence at least 1 ms.
  grace_ms_ = grace_ms > 0 ? grace_ms : 1;
  first_signal = 0;
  struct sigaction alarm = {};
  alarm.sa_handler = on_grace_over;
  sigemptyset(&alarm.sa_mask);
  sigaction(SIGALRM, &alarm, nullptr);
  for (const int s : quit_signals) {
    struct sigaction ours = {};
    ours.sa_handler = on_quit_signal;
    sigemptyset(&ours.sa_mask);
    ours.sa_flags = SA_RESTART;
    struct sigaction previous = {};
    sigaction(s, nullptr, &previous);
    // A signal the app was started with ignored (a background job's SIGINT) stays ignored.
    if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_IGN) continue;
    // On a repeated call on_quit_signal is already installed; saving it would make it call itself.
    if ((previous.sa_flags & SA_SIGINFO) != 0 || previous.sa_handler != on_quit_signal)
      previous_actions[slot_of(s)] = previous;
    sigaction(s, &ours, nullptr);
  }
}

}  // namespace bw::sdl
