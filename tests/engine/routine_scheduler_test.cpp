/*
 * Runs routines through RoutineScheduler on a simulated clock of 60 frames a second. A routine
 * takes its first step inside start, and each answer says when the next one is due: in the next
 * frame, after some seconds, or not at all. Steps are logged as name@frame in one shared list, so
 * a single comparison checks both their order and their timing.
 */
#include "engine/run/routine_scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw::engine {
namespace {

using platform::Resume;

// Answers with the given resumes in turn and records each step as "name@frame".
class ScriptedRoutine final : public platform::Routine {
 public:
  ScriptedRoutine(std::string name, std::vector<Resume> answers, std::vector<std::string>& log,
                  const std::uint64_t& frame)
      : name_(std::move(name)), answers_(std::move(answers)), log_(log), frame_(frame) {}
  Resume step() override {
    log_.push_back(name_ + "@" + std::to_string(frame_));
    // Past the last scripted answer the routine finishes, so two answers give three steps.
    if (next_ >= answers_.size()) return Resume::finished();
    return answers_[next_++];
  }

 private:
  std::string name_;
  std::vector<Resume> answers_;
  std::size_t next_ = 0;
  std::vector<std::string>& log_;
  // A reference, so each step logs the frame of that moment and not the one it was started in.
  const std::uint64_t& frame_;
};

class SchedulerTest : public ::testing::Test {
 protected:
  void start(const std::string& name, std::vector<Resume> answers) {
    scheduler_.start(std::make_unique<ScriptedRoutine>(name, std::move(answers), log_, frame_),
                     frame_, time());
  }
  double time() const { return static_cast<double>(frame_) / 60.0; }
  void run_until(std::uint64_t last_frame) {
    while (frame_ < last_frame) {
      // Counted up first: from frame 0, run_until(3) runs frames 1, 2 and 3, and not 0 again.
      ++frame_;
      scheduler_.run_frame(frame_, time());
    }
  }

  RoutineScheduler scheduler_;
  std::vector<std::string> log_;
  std::uint64_t frame_ = 0;
};

TEST_F(SchedulerTest, TheFirstStepRunsAtOnceAndAOneSecondWaitEndsSixtyFramesLater) {
  frame_ = 7;
  start("turn", {Resume::wait_seconds(1.0), Resume::next_frame()});
  EXPECT_EQ(log_, (std::vector<std::string>{"turn@7"}));
  // Started in frame 7, the wait of 60 frames ends in frame 67, so 66 is the last quiet one.
  run_until(66);
  EXPECT_EQ(log_.size(), 1u) << "resumed before the second was over";
  run_until(67);
  EXPECT_EQ(log_.back(), "turn@67");
  run_until(70);
  EXPECT_EQ(log_, (std::vector<std::string>{"turn@7", "turn@67", "turn@68"}));
  EXPECT_EQ(scheduler_.size(), 0u);
}

TEST_F(SchedulerTest, ANextFrameStepRunsInTheNextFrameNotTheCurrentOne) {
  start("a", {Resume::next_frame(), Resume::next_frame()});
  scheduler_.run_frame(frame_, time());  // the rest of the frame it was started in
  EXPECT_EQ(log_, (std::vector<std::string>{"a@0"}));
  run_until(3);
  EXPECT_EQ(log_, (std::vector<std::string>{"a@0", "a@1", "a@2"}));
}

TEST_F(SchedulerTest, RoutinesRunInStartOrderAndOneStartedDuringAFrameWaitsItsTurn) {
  std::vector<std::string>& log = log_;
  const std::uint64_t& frame = frame_;
  RoutineScheduler& scheduler = scheduler_;
  class Starter final : public platform::Routine {
   public:
    Starter(std::vector<std::string>& l, const std::uint64_t& f, RoutineScheduler& s)
        : log_(l), frame_(f), scheduler_(s) {}
    Resume step() override {
      log_.push_back("starter@" + std::to_string(frame_));
      if (first_) {
        first_ = false;
        return Resume::next_frame();
      }
      // This calls start while run_frame is under way. The child's first step comes at once, hence
      // child@1 before b@1, and its second in frame 2.
      scheduler_.start(std::make_unique<ScriptedRoutine>(
                           "child", std::vector<Resume>{Resume::next_frame()}, log_, frame_),
                       frame_, static_cast<double>(frame_) / 60.0);
      return Resume::finished();
    }

   private:
    std::vector<std::string>& log_;
    const std::uint64_t& frame_;
    RoutineScheduler& scheduler_;
    bool first_ = true;
  };
  scheduler_.start(std::make_unique<Starter>(log, frame, scheduler), frame_, time());
  start("b", {Resume::next_frame()});
  run_until(3);
  EXPECT_EQ(log_, (std::vector<std::string>{"starter@0", "b@0", "starter@1", "child@1", "b@1",
                                            "child@2"}));
}

TEST_F(SchedulerTest, ClearingDropsUnfinishedRoutinesForGood) {
  start("waiting", {Resume::wait_seconds(1.0)});
  scheduler_.clear();
  // The wait would have ended at frame 60, so a routine that survived would show in the log.
  run_until(200);
  EXPECT_EQ(log_, (std::vector<std::string>{"waiting@0"}));
}

TEST_F(SchedulerTest, NextDueTellsTheLoopHowLongItMaySleep) {
  EXPECT_FALSE(scheduler_.next_due(0.0));
  start("slow", {Resume::wait_seconds(2.0)});
  // The answer is a point in time, not the 1.5 seconds that are left.
  EXPECT_DOUBLE_EQ(*scheduler_.next_due(0.5), 2.0);
  start("fast", {Resume::next_frame()});
  // A routine waiting for the next frame is due now, and the earliest one decides.
  EXPECT_DOUBLE_EQ(*scheduler_.next_due(0.5), 0.5);
}

}  // namespace
}  // namespace bw::engine
