// FileReader.h: a text resource read through the file lookup and kept as lines.
#pragma once

#include <string>
#include <vector>

namespace tarnwick {

// Reads a text file found through scene::FileUtils (search paths and resolution folders) and
// keeps its lines, split at line feeds (a carriage return before one is dropped). A missing
// file reads as no lines. Any thread.
class FileReader {
 public:
  // Replaces the kept lines with those of `filename`; false when the file was not found.
  bool FileRead(const std::string& filename);
  int linesCount() const { return static_cast<int>(lines.size()); }
  // The line at `index`, "" outside 0..linesCount() - 1.
  std::string getContentforIndex(int index) const;

 private:
  std::vector<std::string> lines;
};

}  // namespace tarnwick
