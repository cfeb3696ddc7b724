// Value.cpp: construction, copying and the conversions between value kinds.
#include "scene/Value.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace scene {

namespace {

// Keeps a kind tag beside one storage field per kind, and the readers switch on the tag to convert
// what is stored. Copies are deep, down through nested maps and vectors, while moves take over the
// storage and leave the source null. The const map and vector readers fall back to a shared empty
// container; the mutable ones replace the value itself.
std::string lowerCase(std::string text) {
  // The unsigned char parameter matters: std::tolower has undefined behaviour for negative values
  // other than EOF, which a plain char can hold.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The shortest decimal text that reads back as the same double.
std::string formatDouble(double v) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  // std::to_chars writes no terminating zero, so the end pointer sets the length. 0.1 gives "0.1"
  // and 2.0 gives "2".
  return std::string(buffer, result.ptr);
}

}  // namespace

Value::Value(std::string v) : type_(Type::String), string_(std::move(v)) {}
// A null pointer becomes an empty string, since std::string must not be built from null.
Value::Value(const char* v) : type_(Type::String), string_(v ? v : "") {}
Value::Value(ValueMap v) : type_(Type::Map), map_(std::make_unique<ValueMap>(std::move(v))) {}
Value::Value(ValueVector v)
    : type_(Type::Vector), vector_(std::make_unique<ValueVector>(std::move(v))) {}

Value::Value(const Value& other) {
  copyFrom(other);
}

Value::Value(Value&& other) noexcept
    : type_(other.type_),
      bool_(other.bool_),
      int_(other.int_),
      float_(other.float_),
      string_(std::move(other.string_)),
      map_(std::move(other.map_)),
      vector_(std::move(other.vector_)) {
  // The scalar fields keep their old contents, but with the tag at Null the readers no longer look
  // at them.
  other.type_ = Type::Null;
}

Value& Value::operator=(const Value& other) {
  if (this != &other) {
    // The full copy comes first because other may sit inside this value's own map or vector, which
    // the assignment destroys.
    Value copy(other);
    *this = std::move(copy);
  }
  return *this;
}

Value& Value::operator=(Value&& other) noexcept {
  if (this != &other) {
    type_ = other.type_;
    bool_ = other.bool_;
    int_ = other.int_;
    float_ = other.float_;
    string_ = std::move(other.string_);
    map_ = std::move(other.map_);
    vector_ = std::move(other.vector_);
    other.type_ = Type::Null;
  }
  return *this;
}

Value::~Value() = default;

void Value::copyFrom(const Value& other) {
  type_ = other.type_;
  bool_ = other.bool_;
  int_ = other.int_;
  float_ = other.float_;
  string_ = other.string_;
  map_ = other.map_ ? std::make_unique<ValueMap>(*other.map_) : nullptr;
  vector_ = other.vector_ ? std::make_unique<ValueVector>(*other.vector_) : nullptr;
}

bool Value::asBool() const {
  switch (type_) {
    case Type::Bool:
      return bool_;
    case Type::Int:
      return int_ != 0;
    case Type::Float:
      return float_ != 0.0;
    case Type::String: {
      std::string text = lowerCase(string_);
      if (text == "true" || text == "yes") return true;
      if (text == "false" || text == "no" || text.empty()) return false;
      // Other text counts as a number: "0.5" is true, while "0" and "maybe" are false.
      return asDouble() != 0.0;
    }
    default:
      return false;
  }
}

int Value::asInt() const {
  switch (type_) {
    case Type::Bool:
      return bool_ ? 1 : 0;
    case Type::Int:
      return int_;
    case Type::Float: {
      // Casting NaN or an out-of-range double to int is undefined, so non-finite values give 0 and
      // the rest are clamped. 3e9 becomes 2147483647, and -2.7 truncates to -2.
      if (!std::isfinite(float_)) return 0;
      double clamped = std::clamp(float_, -2147483648.0, 2147483647.0);
      return static_cast<int>(clamped);
    }
    case Type::String: {
      // strtol stops at the first non-digit: "12px" reads as 12, "abc" as 0.
      long v = std::strtol(string_.c_str(), nullptr, 10);
      // Where long is wider than int, "3000000000" is cut to 2147483647 here. Text in exponent
      // form differs between readers: "1e3" is 1 here but 1000 in asDouble.
      return static_cast<int>(std::clamp<long>(v, -2147483648L, 2147483647L));
    }
    default:
      return 0;
  }
}

float Value::asFloat() const {
  return static_cast<float>(asDouble());
}

double Value::asDouble() const {
  switch (type_) {
    case Type::Bool:
      return bool_ ? 1.0 : 0.0;
    case Type::Int:
      return int_;
    case Type::Float:
      return float_;
    case Type::String:
      return std::strtod(string_.c_str(), nullptr);
    default:
      return 0.0;
  }
}

std::string Value::asString() const {
  switch (type_) {
    case Type::Bool:
      return bool_ ? "true" : "false";
    case Type::Int:
      return std::to_string(int_);
    case Type::Float:
      return formatDouble(float_);
    case Type::String:
      return string_;
    default:
      return "";
  }
}

const ValueMap& Value::asValueMap() const {
  static const ValueMap empty;
  return type_ == Type::Map && map_ ? *map_ : empty;
}

const ValueVector& Value::asValueVector() const {
  static const ValueVector empty;
  return type_ == Type::Vector && vector_ ? *vector_ : empty;
}

ValueMap& Value::asValueMap() {
  // Asking for mutable access discards a value of another kind: a string becomes an empty map and
  // its text is lost.
  if (type_ != Type::Map || !map_) *this = Value(ValueMap{});
  return *map_;
}

ValueVector& Value::asValueVector() {
  if (type_ != Type::Vector || !vector_) *this = Value(ValueVector{});
  return *vector_;
}

bool Value::operator==(const Value& other) const {
  // No conversion takes place when comparing, so the int 1 and the float 1.0 are unequal.
  if (type_ != other.type_) return false;
  switch (type_) {
    case Type::Null:
      return true;
    case Type::Bool:
      return bool_ == other.bool_;
    case Type::Int:
      return int_ == other.int_;
    case Type::Float:
      return float_ == other.float_;
    case Type::String:
      return string_ == other.string_;
    case Type::Map:
      return asValueMap() == other.asValueMap();
    case Type::Vector:
      return asValueVector() == other.asValueVector();
  }
  return false;
}

}  // namespace scene
