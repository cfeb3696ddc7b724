// SchedulerTest.cpp: timer intervals on a stepped clock, edits from inside callbacks, pausing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/Scheduler.h"

namespace {

// Drives a Scheduler by hand in fixed steps of one frame instead of a real clock, so each callback
// can be tied to an exact frame number. Timers are identified by a target address plus a name, and
// target_ and other_ exist only to supply two addresses. Callbacks count their runs or write to
// log_, and several of them edit the scheduler while its update is running.
constexpr float kFrame = 1.0f / 60.0f;

class SchedulerTest : public ::testing::Test {
 protected:
  // Runs `frames` updates of one 60 Hz frame each.
  void step(int frames) {
    for (int i = 0; i < frames; ++i) scheduler_.update(kFrame);
  }
  scene::Scheduler scheduler_;
  int target_ = 0, other_ = 0;
  std::vector<std::string> log_;
};

TEST_F(SchedulerTest, IntervalTimerFiresOnExactFramesWithAccumulatedDt) {
  std::vector<float> dts;
  scheduler_.schedule([&](float dt) { dts.push_back(dt); }, &target_, 0.1f, false, "tick");
  step(5);
  EXPECT_TRUE(dts.empty());
  step(1);  // Six frames of 1/60 s are 0.1 s, despite float rounding.
  ASSERT_EQ(dts.size(), 1u);
  // The callback receives the time since the timer was scheduled, about 0.1 s, not the 1/60 s of
  // the last frame.
  EXPECT_NEAR(dts[0], 0.1f, 1e-5);
  step(6);
  EXPECT_EQ(dts.size(), 2u);
}

TEST_F(SchedulerTest, SummedDtMatchesElapsedTimeForDelayedSteps) {
  // The shape of delayForFinishGame: add dt every 0.1 s and stop itself from 0.5 s on.
  float elapsed = 0.0f;
  int frames = 0, stoppedAtFrame = -1;
  scheduler_.schedule(
      [&](float dt) {
        elapsed += dt;
        // Five float steps of about 0.1 may add up to slightly less than 0.5. Without the margin
        // the timer could need a sixth step and stop at frame 36 instead of 30.
        if (elapsed >= 0.5f - 1e-4f) {
          stoppedAtFrame = frames;
          scheduler_.unschedule("delayForFinishGame", &target_);
        }
      },
      &target_, 0.1f, false, "delayForFinishGame");
  // The callback reads `frames` for the current frame number, so the loop uses the outer variable.
  // Running on to 60 matters too: any firing after frame 30 would overwrite stoppedAtFrame.
  for (frames = 1; frames <= 60; ++frames) scheduler_.update(kFrame);
  EXPECT_EQ(stoppedAtFrame, 30);
  EXPECT_FALSE(scheduler_.isScheduled("delayForFinishGame", &target_));
}

TEST_F(SchedulerTest, OnceTimerAndRepeatCount) {
  int once = 0, repeated = 0;
  scheduler_.scheduleOnce([&](float) { ++once; }, &target_, 0.5f, "once");
  // An interval of 0 fires on every frame, and the repeat count of 2 comes on top of the first
  // run, which gives three runs.
  scheduler_.schedule([&](float) { ++repeated; }, &other_, 0.0f, 2, 0.0f, false, "thrice");
  // Half a second is 30 frames, so the timer is still silent after 29 and fires on the next.
  step(29);
  EXPECT_EQ(once, 0);
  step(1);
  EXPECT_EQ(once, 1);
  step(60);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(repeated, 3);
  EXPECT_FALSE(scheduler_.isScheduled("once", &target_));
}

TEST_F(SchedulerTest, UnschedulingAnotherEntryMidFrameStopsItAtOnce) {
  scheduler_.schedule(
      [&](float) {
        log_.push_back("first");
        // The entry for other_ comes later in this same frame and must already be skipped, so
        // "second" does not appear in the log.
        scheduler_.unscheduleAllForTarget(&other_);
        // An entry added during an update first runs in the next one. The check keeps later frames
        // from replacing it again.
        if (!scheduler_.isScheduled("added", &target_)) {
          scheduler_.schedule([&](float) { log_.push_back("added"); }, &target_, 0.0f, false,
                              "added");
        }
      },
      &target_, 0.0f, false, "first");
  scheduler_.schedule([&](float) { log_.push_back("second"); }, &other_, 0.0f, false, "second");
  step(1);
  EXPECT_EQ(log_, (std::vector<std::string>{"first"}));
  step(1);
  EXPECT_EQ(log_, (std::vector<std::string>{"first", "first", "added"}));
}

TEST_F(SchedulerTest, UpdatesRunByPriorityBeforeTimers) {
  scheduler_.schedule([&](float) { log_.push_back("timer"); }, &target_, 0.0f, false, "t");
  scheduler_.scheduleUpdate([&](float) { log_.push_back("late"); }, &other_, 10, false);
  // Lower priority numbers run first, so -5 precedes 10 although it was added later, and both
  // precede the timer that was registered before them.
  scheduler_.scheduleUpdate([&](float) { log_.push_back("early"); }, &target_, -5, false);
  step(1);
  EXPECT_EQ(log_, (std::vector<std::string>{"early", "late", "timer"}));
}

TEST_F(SchedulerTest, PausedTargetNeitherRunsNorAccumulates) {
  int fired = 0;
  scheduler_.schedule([&](float) { ++fired; }, &target_, 0.5f, false, "half");
  step(20);
  scheduler_.pauseTarget(&target_);
  step(100);
  EXPECT_EQ(fired, 0);
  scheduler_.resumeTarget(&target_);
  // Only unpaused frames count: 20 before the pause and 9 now make 29, one short of the 30 needed
  // for 0.5 s.
  step(9);
  EXPECT_EQ(fired, 0);
  step(1);
  EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, SchedulingAgainReplacesAndTimeScaleApplies) {
  int slow = 0, fast = 0;
  scheduler_.schedule([&](float) { ++slow; }, &target_, 1.0f, false, "k");
  // The same target and name replace the first timer, so the slow callback is gone.
  scheduler_.schedule([&](float) { ++fast; }, &target_, 0.5f, false, "k");
  scheduler_.setTimeScale(2.0f);
  step(15);  // 0.25 s of frames at double speed: 0.5 s of scheduler time.
  EXPECT_EQ(slow, 0);
  EXPECT_EQ(fast, 1);
}

}  // namespace
