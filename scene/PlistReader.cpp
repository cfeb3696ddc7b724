// PlistReader.cpp: walks a tinyxml2 document of a property list.
#include "scene/PlistReader.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace scene {

namespace {

// Turns property-list XML into nested Value objects. The parse function requires a plist root and
// hands its first child element to readElement, which chooses a conversion by tag name; readDict
// and readArray call it again one level deeper for their contents. Unknown elements give an empty
// optional and are skipped, while passing the depth limit sets the shared tooDeep flag, which
// unwinds every level and makes parse return a default Value. The limit bounds the recursion,
// whose depth comes from the input.
constexpr int kMaxDepth = 256;

std::string elementText(const tinyxml2::XMLElement* element) {
  const char* text = element->GetText();
  // GetText returns null for an element without text, and a std::string cannot be built from null.
  return text ? std::string(text) : std::string();
}

std::string trimmed(const std::string& text) {
  auto begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return "";
  auto end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

// `tooDeep` is set once any element lies deeper than kMaxDepth; every level then fails.
std::optional<Value> readElement(const tinyxml2::XMLElement* element, int depth, bool& tooDeep);

std::optional<Value> readDict(const tinyxml2::XMLElement* element, int depth, bool& tooDeep) {
  ValueMap map;
  const tinyxml2::XMLElement* child = element->FirstChildElement();
  while (child) {
    if (std::strcmp(child->Name(), "key") != 0) {
      child = child->NextSiblingElement();
      continue;
    }
    std::string key = elementText(child);
    const tinyxml2::XMLElement* valueElement = child->NextSiblingElement();
    // A key with no value after it is dropped. If another key follows, it becomes the next child
    // to examine rather than being taken as the value.
    if (!valueElement || std::strcmp(valueElement->Name(), "key") == 0) {
      child = valueElement;
      continue;
    }
    std::optional<Value> value = readElement(valueElement, depth + 1, tooDeep);
    if (tooDeep) return std::nullopt;
    // A repeated key overwrites the earlier value; an unknown kind of value leaves the key unset.
    if (value) map[key] = std::move(*value);
    child = valueElement->NextSiblingElement();
  }
  return Value(std::move(map));
}

std::optional<Value> readArray(const tinyxml2::XMLElement* element, int depth, bool& tooDeep) {
  ValueVector vector;
  for (auto* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
    std::optional<Value> value = readElement(child, depth + 1, tooDeep);
    if (tooDeep) return std::nullopt;
    if (value) vector.push_back(std::move(*value));
  }
  return Value(std::move(vector));
}

// Null optional: a kind we do not know (skipped by the caller) or, with `tooDeep` set, an element
// too deep (fails the whole parse, not only the level above it).
std::optional<Value> readElement(const tinyxml2::XMLElement* element, int depth, bool& tooDeep) {
  // The top element has depth 0, so an element at depth 256 is still read and one at 257 fails the
  // parse.
  if (depth > kMaxDepth) {
    tooDeep = true;
    return std::nullopt;
  }
  const char* name = element->Name();
  if (std::strcmp(name, "dict") == 0) return readDict(element, depth, tooDeep);
  if (std::strcmp(name, "array") == 0) return readArray(element, depth, tooDeep);
  if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0) {
    return Value(elementText(element));
  }
  if (std::strcmp(name, "data") == 0) return Value(trimmed(elementText(element)));
  if (std::strcmp(name, "integer") == 0) {
    std::string text = trimmed(elementText(element));
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would be
    // misread below.
    errno = 0;
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    // Values outside the int range become doubles: 2147483647 stays an int, 2147483648 does not.
    if (errno == ERANGE || v > 2147483647LL || v < -2147483648LL) {
      return Value(std::strtod(text.c_str(), nullptr));
    }
    return Value(static_cast<int>(v));
  }
  if (std::strcmp(name, "real") == 0) {
    return Value(std::strtod(trimmed(elementText(element)).c_str(), nullptr));
  }
  if (std::strcmp(name, "true") == 0) return Value(true);
  if (std::strcmp(name, "false") == 0) return Value(false);
  return std::nullopt;
}

}  // namespace

Value PlistReader::parse(std::string_view xml) {
  tinyxml2::XMLDocument document;
  if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) return Value();
  const tinyxml2::XMLElement* root = document.RootElement();
  if (!root || std::strcmp(root->Name(), "plist") != 0) return Value();
  const tinyxml2::XMLElement* top = root->FirstChildElement();
  if (!top) return Value();
  bool tooDeep = false;
  std::optional<Value> value = readElement(top, 0, tooDeep);
  return value ? std::move(*value) : Value();
}

ValueMap PlistReader::parseMap(std::string_view xml) {
  Value value = parse(xml);
  // A failed parse and a top element of another kind both end as an empty map, so callers cannot
  // tell them apart.
  if (value.getType() != Value::Type::Map) return {};
  return std::move(value.asValueMap());
}

ValueVector PlistReader::parseVector(std::string_view xml) {
  Value value = parse(xml);
  if (value.getType() != Value::Type::Vector) return {};
  return std::move(value.asValueVector());
}

}  // namespace scene
