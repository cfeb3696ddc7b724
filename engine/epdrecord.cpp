// epdrecord.cpp: lookups in an EPD record's operation list.
#include "engine/epdrecord.h"

namespace merlon {

// Looks up operations by scanning the pairs in their stored order, so a repeated opcode is found
// at its first place.
bool EPDRecord::hasVal(const std::string& opcode) const {
  for (const auto& p : pairs_)
    if (p.first == opcode) return true;
  return false;
}

bool EPDRecord::getVal(const std::string& opcode, std::string& operand) const {
  for (const auto& p : pairs_) {
    if (p.first == opcode) {
      // Written only on a match, so a caller can preset a default operand.
      operand = p.second;
      return true;
    }
  }
  return false;
}

bool EPDRecord::getData(size_t i, std::string& opcode, std::string& operand) const {
  if (i >= pairs_.size()) return false;
  opcode = pairs_[i].first;
  operand = pairs_[i].second;
  return true;
}

}  // namespace merlon
