// KeyDispatcher.h: the keyboard beyond the back key: arrows, Enter, Space, Tab, and typed text.
#pragma once

#include <string>
#include <vector>

namespace scene {

enum class Key { Left, Right, Up, Down, Enter, Space, Tab, BackTab };

// A receiver answers true when it used the key or the text; the next one is not asked then.
class KeyReceiver {
 public:
  virtual ~KeyReceiver() = default;
  virtual bool keyPressed(Key key) { return false; }
  virtual bool textTyped(const std::string& text) { return false; }
};

// Receivers are asked newest first, like the back key's. One dispatcher per process, filled by
// the window (or a script) and read on the game thread only.
class KeyDispatcher {
 public:
  static KeyDispatcher& instance();
  void addReceiver(KeyReceiver* receiver);
  void removeReceiver(KeyReceiver* receiver);
  bool dispatchKey(Key key);
  bool dispatchText(const std::string& text);
  // "left", "right", "up", "down", "enter", "space", "tab", "backtab"; false for any other name.
  static bool keyFromName(const std::string& name, Key& key);

 private:
  std::vector<KeyReceiver*> receivers_;
};

}  // namespace scene
