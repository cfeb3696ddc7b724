// FileUtils.h: resource lookup through search paths and resolution folders, and file reading.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "scene/Value.h"

namespace scene {

// Finds resource files by name. A name is tried, in order, in every search path and, inside
// each search path, in every resolution folder and finally in the search path itself:
//
//   for path in searchPaths: for folder in resolutionsOrder + [""]: path + folder + name
//
// The first regular file found wins. Search paths are kept as full paths ending in '/': a
// relative path given to setSearchPaths or addSearchPath is taken relative to the default
// resource root (set by the platform backend), and the initial list is just that root.
// Resolution folders ("1536x2048/wood/") are kept ending in '/'. An absolute name is used as
// it is. Lookups are cached until the paths change.
//
// All methods lock an internal mutex, so loader threads may read files while the game thread
// reads too; changing the paths while another thread looks up a name is allowed but the
// lookup may see either list.
class FileUtils {
 public:
  static FileUtils* getInstance();

  // The platform's resource root (for the desktop, the "resources" folder). Resets the search
  // paths to just that root.
  void setDefaultResourceRootPath(const std::string& path);
  std::string getDefaultResourceRootPath() const;

  void setSearchPaths(const std::vector<std::string>& paths);
  void addSearchPath(const std::string& path, bool front = false);
  std::vector<std::string> getSearchPaths() const;

  void setSearchResolutionsOrder(const std::vector<std::string>& folders);
  void addSearchResolutionsOrder(const std::string& folder, bool front = false);
  std::vector<std::string> getSearchResolutionsOrder() const;

  // The full path of the first match, or "" when the file is found nowhere.
  std::string fullPathForFilename(const std::string& filename) const;
  bool isFileExist(const std::string& filename) const;

  // Contents of the file found for the name; "" or empty data when it is missing or unreadable.
  std::string getStringFromFile(const std::string& filename) const;
  std::vector<std::uint8_t> getDataFromFile(const std::string& filename) const;

  // The property-list dictionary or array in the file; empty when the file is missing,
  // malformed or holds the other kind.
  ValueMap getValueMapFromFile(const std::string& filename) const;
  ValueVector getValueVectorFromFile(const std::string& filename) const;

  // A folder the game may write to (created on demand by the backend); "" until set.
  void setWritablePath(const std::string& path);
  std::string getWritablePath() const;

  // Forgets cached lookups, e.g. after files were added to a search path.
  void purgeCachedEntries();

 private:
  FileUtils();
  std::string resolveAgainstRoot(const std::string& path) const;

  mutable std::mutex mutex_;
  std::string defaultRoot_;
  std::string writablePath_;
  std::vector<std::string> searchPaths_;
  std::vector<std::string> resolutions_;
  mutable std::unordered_map<std::string, std::string> cache_;
};

}  // namespace scene
