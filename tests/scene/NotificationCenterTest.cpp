// NotificationCenterTest.cpp: delivery order, removal during delivery, posts from a worker.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "scene/GameThread.h"
#include "scene/NotificationCenter.h"
#include "scene/Scheduler.h"

namespace {

// Registers callbacks with the shared NotificationCenter and checks who is called, in which order
// and on which thread. The ints a_, b_ and c_ serve only as observer identities through their
// addresses. The callbacks capture the fixture or locals of a test, so TearDown must unregister
// them, and it drains the game thread queue so that no leftover closure reaches a later test. The
// GameThreadTest cases exercise that queue directly.
class NotificationCenterTest : public ::testing::Test {
 protected:
  void TearDown() override {
    center_->removeAllObservers(&a_);
    center_->removeAllObservers(&b_);
    center_->removeAllObservers(&c_);
    scene::drainGameThreadQueue();
  }
  scene::NotificationCenter* center_ = scene::NotificationCenter::getInstance();
  int a_ = 0, b_ = 0, c_ = 0;
  std::vector<std::string> log_;
};

TEST_F(NotificationCenterTest, DeliversByNameInRegistrationOrder) {
  center_->addObserver(&a_, "reset_puzzles", [this](scene::Ref*) { log_.push_back("a"); });
  center_->addObserver(&b_, "reset_puzzles", [this](scene::Ref*) { log_.push_back("b"); });
  center_->addObserver(&c_, "email_setted", [this](scene::Ref*) { log_.push_back("c"); });
  center_->postNotification("reset_puzzles");
  EXPECT_EQ(log_, (std::vector<std::string>{"a", "b"}));

  // Registering the same pair again replaces the callback instead of doubling it.
  center_->addObserver(&a_, "reset_puzzles", [this](scene::Ref*) { log_.push_back("a2"); });
  log_.clear();
  center_->postNotification("reset_puzzles");
  // Replacing also gives up the old place: a was first and now comes after b.
  EXPECT_EQ(log_, (std::vector<std::string>{"b", "a2"}));

  EXPECT_EQ(center_->removeAllObservers(&a_), 1);
  EXPECT_FALSE(center_->hasObserver(&a_, "reset_puzzles"));
  EXPECT_TRUE(center_->hasObserver(&c_, "email_setted"));
}

TEST_F(NotificationCenterTest, ObserverRemovedDuringDeliveryIsNotCalled) {
  center_->addObserver(&a_, "n", [this](scene::Ref*) {
    log_.push_back("a");
    center_->removeObserver(&b_, "n");
    // An observer added during a delivery waits for the next post, so c is absent from the first
    // log. The guard keeps the second post from registering c again.
    if (!center_->hasObserver(&c_, "n")) {
      center_->addObserver(&c_, "n", [this](scene::Ref*) { log_.push_back("c"); });
    }
  });
  center_->addObserver(&b_, "n", [this](scene::Ref*) { log_.push_back("b"); });
  center_->postNotification("n");
  EXPECT_EQ(log_, (std::vector<std::string>{"a"}));
  log_.clear();
  center_->postNotification("n");
  EXPECT_EQ(log_, (std::vector<std::string>{"a", "c"}));
}

TEST_F(NotificationCenterTest, PostFromWorkerArrivesOnGameThreadAtNextFrame) {
  std::thread::id deliveredOn;
  center_->addObserver(&a_, "reset_puzzles",
                       [&](scene::Ref*) { deliveredOn = std::this_thread::get_id(); });
  std::thread worker([this] { center_->postNotification("reset_puzzles"); });
  worker.join();
  // A default thread id stands for no thread, so this shows that the callback has not run although
  // the worker has finished posting.
  EXPECT_EQ(deliveredOn, std::thread::id());

  scene::Scheduler scheduler;
  // A new scheduler with no timers is enough, because its update also runs what was queued for the
  // game thread.
  scheduler.update(1.0f / 60);
  EXPECT_EQ(deliveredOn, std::this_thread::get_id());
}

TEST(GameThreadTest, ManyWorkersPostAndEveryClosureRunsOnce) {
  int total = 0;
  std::vector<std::thread> workers;
  for (int w = 0; w < 8; ++w) {
    workers.emplace_back([&total] {
      // The workers only queue closures; `total` is changed later by the drain on this thread, so
      // it needs no lock.
      for (int i = 0; i < 1000; ++i) scene::performFunctionInGameThread([&total] { ++total; });
    });
  }
  for (auto& worker : workers) worker.join();
  EXPECT_TRUE(scene::isGameThread());
  // The drain returns how many closures it ran: 8 workers times 1000 posts.
  EXPECT_EQ(scene::drainGameThreadQueue(), 8000u);
  EXPECT_EQ(total, 8000);
  EXPECT_EQ(scene::pendingGameThreadFunctions(), 0u);
}

TEST(GameThreadTest, ClosurePostedWhileDrainingRunsNextTime) {
  int runs = 0;
  scene::performFunctionInGameThread([&runs] {
    ++runs;
    scene::performFunctionInGameThread([&runs] { ++runs; });
  });
  // Only the outer closure counts here. The one it posts is left for the next drain, so a closure
  // that posts again cannot keep a single drain going forever.
  EXPECT_EQ(scene::drainGameThreadQueue(), 1u);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(scene::drainGameThreadQueue(), 1u);
  EXPECT_EQ(runs, 2);
}

}  // namespace
