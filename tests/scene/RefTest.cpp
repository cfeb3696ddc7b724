// RefTest.cpp: reference counts, the autorelease pool and the retaining pointer.
#include <gtest/gtest.h>

#include "scene/AutoreleasePool.h"
#include "scene/Ref.h"

namespace {

// Counts live instances so a test sees exactly when an object dies.
class Tracked : public scene::Ref {
 public:
  // This count is shared by all tests in the file, so SetUp has to reset it.
  static inline int alive = 0;
  Tracked() { ++alive; }
  ~Tracked() override { --alive; }
  // createAutoreleased passes its arguments on to init, so a test can ask for a failed creation
  // with false.
  bool init(bool ok = true) { return ok; }
};

class RefTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pool is emptied before the count is reset; in the other order, a leftover object dying
    // here would push `alive` below zero.
    scene::AutoreleasePool::getInstance()->clear();
    Tracked::alive = 0;
  }
  void TearDown() override { scene::AutoreleasePool::getInstance()->clear(); }
};

TEST_F(RefTest, AutoreleasedObjectDiesAtDrainUnlessRetained) {
  Tracked* kept = scene::createAutoreleased<Tracked>();
  Tracked* dropped = scene::createAutoreleased<Tracked>();
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(dropped, nullptr);
  // The extra reference makes the count 2. The drain gives up only the pool's own, which leaves 1
  // for kept and 0 for dropped.
  kept->retain();
  EXPECT_EQ(Tracked::alive, 2);
  EXPECT_TRUE(scene::AutoreleasePool::getInstance()->contains(dropped));

  scene::AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(Tracked::alive, 1);
  EXPECT_EQ(kept->getReferenceCount(), 1u);
  kept->release();
  EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(RefTest, FailedInitGivesNullAndNoLeak) {
  // When init returns false the new object is destroyed at once and does not stay in the pool.
  EXPECT_EQ(scene::createAutoreleased<Tracked>(false), nullptr);
  EXPECT_EQ(Tracked::alive, 0);
  EXPECT_EQ(scene::AutoreleasePool::getInstance()->size(), 0u);
}

TEST_F(RefTest, RefPtrRetainsAcrossCopiesAndMoves) {
  scene::RefPtr<Tracked> first = scene::createAutoreleased<Tracked>();
  // After this drain the pointer `first` holds the only reference, so the counts below start from
  // 1.
  scene::AutoreleasePool::getInstance()->clear();
  ASSERT_EQ(Tracked::alive, 1);
  {
    scene::RefPtr<Tracked> copy = first;
    EXPECT_EQ(first->getReferenceCount(), 2u);
    // Moving hands over the reference that copy held, so the count stays at 2 and copy becomes
    // empty.
    scene::RefPtr<Tracked> moved = std::move(copy);
    EXPECT_FALSE(copy);
    EXPECT_EQ(first->getReferenceCount(), 2u);
  }
  // Leaving the block released one reference, through moved; the emptied copy had none to give
  // back.
  EXPECT_EQ(first->getReferenceCount(), 1u);
  first.reset();
  EXPECT_EQ(Tracked::alive, 0);
}

// A destructor that autoreleases a new object must not lose it or touch a freed one.
class MakesAnotherOnDeath : public scene::Ref {
 public:
  bool init() { return true; }
  ~MakesAnotherOnDeath() override { scene::createAutoreleased<Tracked>(); }
};

TEST_F(RefTest, ObjectAutoreleasedDuringDrainWaitsForNextDrain) {
  scene::createAutoreleased<MakesAnotherOnDeath>();
  // The destructor adds a Tracked to the pool while it is being cleared. That object must survive
  // this call and die in the next.
  scene::AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(Tracked::alive, 1);
  EXPECT_EQ(scene::AutoreleasePool::getInstance()->size(), 1u);
  scene::AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(Tracked::alive, 0);
}

}  // namespace
