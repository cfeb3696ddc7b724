// KeyDispatcher.cpp: newest-first delivery of keys and text, and the key names scripts use.
#include "scene/KeyDispatcher.h"

#include <algorithm>

namespace scene {

// Keeps a process-wide list of receivers and offers each key or text to them from the newest to
// the oldest until one returns true. The list holds plain pointers, so a receiver must be removed
// before it is destroyed.
KeyDispatcher& KeyDispatcher::instance() {
  static KeyDispatcher dispatcher;
  return dispatcher;
}

void KeyDispatcher::addReceiver(KeyReceiver* receiver) {
  // Adding a receiver again changes nothing; it keeps its old place in the order.
  if (std::find(receivers_.begin(), receivers_.end(), receiver) == receivers_.end())
    receivers_.push_back(receiver);
}

void KeyDispatcher::removeReceiver(KeyReceiver* receiver) {
  receivers_.erase(std::remove(receivers_.begin(), receivers_.end(), receiver), receivers_.end());
}

bool KeyDispatcher::dispatchKey(Key key) {
  // A copy: a receiver may come or go while the key is delivered.
  const std::vector<KeyReceiver*> order(receivers_.rbegin(), receivers_.rend());
  // Each is looked up again, so one removed during delivery is skipped; one added meanwhile waits
  // for the next key.
  for (KeyReceiver* r : order)
    if (std::find(receivers_.begin(), receivers_.end(), r) != receivers_.end() &&
        r->keyPressed(key))
      return true;
  return false;
}

bool KeyDispatcher::dispatchText(const std::string& text) {
  const std::vector<KeyReceiver*> order(receivers_.rbegin(), receivers_.rend());
  for (KeyReceiver* r : order)
    if (std::find(receivers_.begin(), receivers_.end(), r) != receivers_.end() &&
        r->textTyped(text))
      return true;
  return false;
}

bool KeyDispatcher::keyFromName(const std::string& name, Key& key) {
  static const std::pair<const char*, Key> kNames[] = {
      {"left", Key::Left},   {"right", Key::Right}, {"up", Key::Up},   {"down", Key::Down},
      {"enter", Key::Enter}, {"space", Key::Space}, {"tab", Key::Tab}, {"backtab", Key::BackTab}};
  // The match is exact and case-sensitive; key stays untouched when no name fits.
  for (const auto& [n, k] : kNames)
    if (name == n) {
      key = k;
      return true;
    }
  return false;
}

}  // namespace scene
