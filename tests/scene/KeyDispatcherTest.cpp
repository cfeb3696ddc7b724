// KeyDispatcherTest.cpp: keys and text go to the newest receiver first, stop at the one that uses
// them, and skip a receiver removed while they are delivered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/KeyDispatcher.h"

namespace scene {
namespace {

// Recorder receivers write their names to one shared log, so the log shows the order in which
// KeyDispatcher asked them. The value of `uses` is returned to the dispatcher: true ends the
// delivery, false passes the input on. The dispatcher is a shared instance that is given plain
// pointers to locals, so the test must remove its receivers before they go out of scope. The
// second test checks only the mapping from names to keys.
struct Recorder : KeyReceiver {
  Recorder(std::vector<std::string>& log, std::string name, bool uses)
      : log(log), name(std::move(name)), uses(uses) {}
  bool keyPressed(Key) override {
    log.push_back(name);
    // This removal happens while the dispatcher is still working through its receivers, the case
    // the test needs.
    if (remove != nullptr) KeyDispatcher::instance().removeReceiver(remove);
    return uses;
  }
  bool textTyped(const std::string& text) override {
    log.push_back(name + ":" + text);
    return uses;
  }
  std::vector<std::string>& log;
  std::string name;
  bool uses;
  KeyReceiver* remove = nullptr;
};

TEST(KeyDispatcher, NewestFirstUntilOneUsesIt) {
  std::vector<std::string> log;
  Recorder old(log, "old", true), mid(log, "mid", false), top(log, "top", false);
  KeyDispatcher& keys = KeyDispatcher::instance();
  keys.addReceiver(&old);
  keys.addReceiver(&mid);
  keys.addReceiver(&top);
  keys.addReceiver(&top);  // once only
  EXPECT_TRUE(keys.dispatchKey(Key::Tab));
  // Neither top nor mid uses the key, so it falls through to old, whose true becomes the result. A
  // double entry for top would show as a second "top".
  EXPECT_EQ(log, (std::vector<std::string>{"top", "mid", "old"}));
  log.clear();
  top.uses = true;
  EXPECT_TRUE(keys.dispatchText("Q"));
  EXPECT_EQ(log, (std::vector<std::string>{"top:Q"}));
  // A receiver taken away by an earlier one is not asked.
  log.clear();
  top.uses = false;
  top.remove = &mid;
  // Top removes mid and returns false, so the next one asked is old.
  EXPECT_TRUE(keys.dispatchKey(Key::Enter));
  EXPECT_EQ(log, (std::vector<std::string>{"top", "old"}));
  // Mid is already gone, removed by top, so these two calls leave none of the test's receivers
  // registered and the next key is unused.
  keys.removeReceiver(&top);
  keys.removeReceiver(&old);
  log.clear();
  EXPECT_FALSE(keys.dispatchKey(Key::Up));
  EXPECT_TRUE(log.empty());
}

TEST(KeyDispatcher, KeyNames) {
  Key key = Key::Left;
  for (const auto& [name, expected] :
       std::vector<std::pair<std::string, Key>>{{"left", Key::Left},
                                                {"right", Key::Right},
                                                {"up", Key::Up},
                                                {"down", Key::Down},
                                                {"enter", Key::Enter},
                                                {"space", Key::Space},
                                                {"tab", Key::Tab},
                                                {"backtab", Key::BackTab}}) {
    EXPECT_TRUE(KeyDispatcher::keyFromName(name, key)) << name;
    EXPECT_EQ(key, expected) << name;
  }
  // Names match by exact case: "enter" is known, "Enter" is not.
  EXPECT_FALSE(KeyDispatcher::keyFromName("Enter", key));
  EXPECT_FALSE(KeyDispatcher::keyFromName("", key));
}

}  // namespace
}  // namespace scene
