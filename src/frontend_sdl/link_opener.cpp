#include "frontend_sdl/link_opener.h"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <vector>

extern char **environ;

namespace bw::sdl {

namespace {

// Runs the program (found on PATH, no shell) and returns what it printed, or
// nothing when it could not run or failed.
std::string output_of(std::vector<std::string> args) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char *> argv;
  argv.reserve(args.size() + 1);
  for (auto &arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  std::string out;
  if (spawned == 0) {
    std::array<char, 256> buffer{};
    ssize_t n = 0;
    while ((n = read(fds[0], buffer.data(), buffer.size())) != 0) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      out.append(buffer.data(), static_cast<std::size_t>(n));
      if (out.size() > 4096) break;  // a handler's name is one short line
    }
  }
  close(fds[0]);
  if (spawned != 0) return {};
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : std::string();
}

}  // namespace

bool DesktopLinkOpener::has_handler(std::string_view scheme) {
  if (scheme == "http" || scheme == "https") return true;  // a desktop always has a browser
  const std::string handler =
      output_of({"xdg-mime", "query", "default", "x-scheme-handler/" + std::string(scheme)});
  return handler.find_first_not_of(" \t\r\n") != std::string::npos;
}

bool DesktopLinkOpener::open(const std::string &url) { return SDL_OpenURL(url.c_str()) == 0; }

}  // namespace bw::sdl
