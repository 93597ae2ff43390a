#pragma once
// SIGTERM and SIGINT end the app promptly, whatever it is doing.
//
// In the window SDL turns them into a quit event, which the frame loop answers like a closed
// window. Should the loop be busy and not end within a grace time, the process ends anyway:
// the store is only ever replaced whole, so an early end loses nothing. A second signal ends
// it at once. Where nothing reads SDL's events (the content check), SDL must leave the
// signals alone, or it would catch them into a queue that is never read.

namespace bw::sdl {

// Before SDL's audio or video starts: SDL keeps its hands off SIGTERM and SIGINT, which keep
// their usual effect.
void leave_quit_signals_alone();

// After SDL_Init, in the window: the first SIGTERM or SIGINT goes on to SDL's own handler
// and ends the process grace_ms later if it still runs; a second one ends it at once. The
// process then exits with 128 + the signal's number, as a shell reports a signal. A signal
// the process was started with ignored stays ignored.
void bound_quit_signals(int grace_ms);

}  // namespace bw::sdl
