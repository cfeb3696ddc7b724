// fuzz_plist.cpp: arbitrary bytes as property-list XML; whatever parses must be walkable to the
// bottom, and the map and vector forms must agree with the plain parse on the top level's kind.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "scene/PlistReader.h"

namespace {

// Visits every value; returns the number seen so a compiler cannot drop the walk.
std::size_t walk(const scene::Value& value, int depth) {
  if (depth > 300) std::abort();  // the reader promises at most 256 levels
  std::size_t seen = 1;
  if (value.getType() == scene::Value::Type::Map) {
    for (const auto& [key, member] : value.asValueMap())
      seen += key.size() + walk(member, depth + 1);
  } else if (value.getType() == scene::Value::Type::Vector) {
    for (const scene::Value& member : value.asValueVector()) seen += walk(member, depth + 1);
  } else {
    seen += value.asString().size();
  }
  return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  const scene::Value value = scene::PlistReader::parse(xml);
  volatile std::size_t seen = walk(value, 0);
  (void)seen;
  const bool isMap = value.getType() == scene::Value::Type::Map;
  const bool isVector = value.getType() == scene::Value::Type::Vector;
  if (scene::PlistReader::parseMap(xml).size() != (isMap ? value.asValueMap().size() : 0))
    std::abort();
  if (scene::PlistReader::parseVector(xml).size() != (isVector ? value.asValueVector().size() : 0))
    std::abort();
  return 0;
}
