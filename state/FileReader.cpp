// FileReader.cpp: reading a resource and splitting it into lines.
#include "state/FileReader.h"

#include "scene/FileUtils.h"

namespace tarnwick {

// Loads a text resource into `lines`, which linesCount and getContentforIndex then read; the old
// lines are dropped first, so a failed read leaves none.
bool FileReader::FileRead(const std::string& filename) {
  lines.clear();
  scene::FileUtils* files = scene::FileUtils::getInstance();
  if (files->fullPathForFilename(filename).empty()) return false;
  std::string text = files->getStringFromFile(filename);
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    // The last line needs no line feed. "a\n\nb\n" gives "a", "" and "b": blank lines count, but a
    // final line feed adds none.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    begin = end + 1;
  }
  return true;
}

std::string FileReader::getContentforIndex(int index) const {
  if (index < 0 || index >= linesCount()) return "";
  return lines[index];
}

}  // namespace tarnwick
