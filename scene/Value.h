// Value.h: the loosely typed value read from property lists (null, bool, int, float, string,
// map, vector).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace scene {

class Value;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueVector = std::vector<Value>;

// A value of one of seven kinds. The as... readers convert between the scalar kinds the way
// a property-list reader expects: the string "12" reads as 12 and 12.0, a number reads as its
// decimal text, "true"/"yes"/nonzero numbers read as true. A reader never throws: a kind that
// cannot convert gives 0, 0.0, false, "" or an empty map or vector.
class Value {
 public:
  enum class Type { Null, Bool, Int, Float, String, Map, Vector };

  Value() = default;
  explicit Value(bool v) : type_(Type::Bool), bool_(v) {}
  explicit Value(int v) : type_(Type::Int), int_(v) {}
  explicit Value(double v) : type_(Type::Float), float_(v) {}
  explicit Value(float v) : type_(Type::Float), float_(v) {}
  explicit Value(std::string v);
  explicit Value(const char* v);
  explicit Value(ValueMap v);
  explicit Value(ValueVector v);

  Value(const Value& other);
  Value(Value&& other) noexcept;
  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept;
  ~Value();

  Type getType() const { return type_; }
  bool isNull() const { return type_ == Type::Null; }

  bool asBool() const;
  int asInt() const;
  float asFloat() const;
  double asDouble() const;
  std::string asString() const;

  // The map or vector held; a shared empty one for other kinds.
  const ValueMap& asValueMap() const;
  const ValueVector& asValueVector() const;
  // Mutable access; turns a value of another kind into an empty map or vector first.
  ValueMap& asValueMap();
  ValueVector& asValueVector();

  bool operator==(const Value& other) const;

 private:
  void copyFrom(const Value& other);

  Type type_ = Type::Null;
  bool bool_ = false;
  int int_ = 0;
  double float_ = 0.0;
  std::string string_;
  std::unique_ptr<ValueMap> map_;
  std::unique_ptr<ValueVector> vector_;
};

}  // namespace scene
