// PlistReader.h: reads property-list XML (dictionaries, arrays, scalars) into Values.
#pragma once

#include <string_view>

#include "scene/Value.h"

namespace scene {

// Parses the XML form of a property list. <dict> becomes a ValueMap, <array> a ValueVector,
// <string>/<date>/<data> a string (data keeps its base64 text), <integer> an int, <real> a
// double, <true/>/<false/> a bool. Malformed XML, a missing <plist> root or nesting deeper
// than 256 levels gives a null Value; an entry of unknown kind inside a dict or array is
// skipped, and a <key> with no value is dropped. Pure function; safe on any thread.
class PlistReader {
 public:
  static Value parse(std::string_view xml);
  // The top-level dictionary, or an empty map when the top level is anything else.
  static ValueMap parseMap(std::string_view xml);
  // The top-level array, or an empty vector when the top level is anything else.
  static ValueVector parseVector(std::string_view xml);
};

}  // namespace scene
