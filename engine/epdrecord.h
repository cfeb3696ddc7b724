// epdrecord.h: the operations of one EPD line as ordered opcode/operand pairs.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace merlon {

class EPDRecord {
 public:
  void add(const std::string& opcode, const std::string& operand) {
    pairs_.emplace_back(opcode, operand);
  }
  bool hasVal(const std::string& opcode) const;
  // The operand of the first pair with that opcode; false when there is none.
  bool getVal(const std::string& opcode, std::string& operand) const;
  // The i-th pair; false when i is out of range.
  bool getData(size_t i, std::string& opcode, std::string& operand) const;
  size_t getSize() const { return pairs_.size(); }
  void clear() {
    pairs_.clear();
    error_.clear();
  }
  bool hasError() const { return !error_.empty(); }
  const std::string& getError() const { return error_; }
  void setError(const std::string& e) { error_ = e; }

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
  std::string error_;
};

}  // namespace merlon
