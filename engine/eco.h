// eco.h: the opening classifier: the code and name of the opening a game has reached.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace merlon {

class MoveArray;

// Built once (the table is replayed into position keys when the classifier is created, so it
// always fits the engine's key tables); read-only afterwards, so any thread may classify.
class ECO {
 public:
  ECO();
  // Replays the game from the initial position and reports the last position that is in the
  // table. False (code and name untouched) when none is.
  bool classify(const MoveArray& moves, std::string& code, std::string& name) const;
  size_t size() const { return table_.size(); }

 private:
  struct Opening {
    std::string code, name;
  };
  std::unordered_map<uint64_t, Opening> table_;
};

}  // namespace merlon
