#include "engine/run/routine_scheduler.h"

#include <algorithm>

namespace bw::engine {

namespace {

// Frame times are sums of floating-point steps: a step due at start + 1.0 must not miss
// the frame whose time is that value give or take rounding.
constexpr double time_slack = 1e-6;

}  // namespace

void RoutineScheduler::start(std::unique_ptr<platform::Routine> routine, std::uint64_t frame,
                             double now) {
  if (!routine) return;
  Entry entry;
  entry.serial = next_serial_++;
  const platform::Resume resume = routine->step();
  entry.routine = std::move(routine);
  file(std::move(entry), resume, frame, now);
}

void RoutineScheduler::file(Entry entry, platform::Resume resume, std::uint64_t frame, double now) {
  switch (resume.kind) {
    case platform::Resume::Kind::finished:
      return;
    case platform::Resume::Kind::next_frame:
      entry.due.reset();
      break;
    case platform::Resume::Kind::after_seconds:
      entry.due = now + std::max(0.0, resume.seconds);
      break;
  }
  entry.started_frame = frame;
  entries_.push_back(std::move(entry));
}

void RoutineScheduler::run_frame(std::uint64_t frame, double now) {
  // Take out the due entries first: a step may start new routines, which join entries_.
  std::vector<Entry> due;
  std::vector<Entry> waiting;
  for (auto& entry : entries_) {
    const bool ready = entry.due ? now + time_slack >= *entry.due : frame > entry.started_frame;
    (ready ? due : waiting).push_back(std::move(entry));
  }
  entries_ = std::move(waiting);
  std::sort(due.begin(), due.end(),
            [](const Entry& a, const Entry& b) { return a.serial < b.serial; });
  for (auto& entry : due) {
    const platform::Resume resume = entry.routine->step();
    file(std::move(entry), resume, frame, now);
  }
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.serial < b.serial; });
}

std::optional<double> RoutineScheduler::next_due(double now) const {
  std::optional<double> next;
  for (const auto& entry : entries_) {
    const double at = entry.due.value_or(now);
    if (!next || at < *next) next = at;
  }
  return next;
}

}  // namespace bw::engine
