// FileUtils.cpp: the search-path walk and whole-file reads.
#include "scene/FileUtils.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "scene/PlistReader.h"

namespace scene {

namespace {

// Maps resource names to full paths and reads the files found. The setters normalise folders to
// end in a slash and clear the lookup cache, since an older match may no longer come first.
// fullPathForFilename does the search, and the readers build on it: text first, then bytes or
// property lists made from that text. Shared state is guarded by mutex_, which is held for the
// lookup but not while a file is read.
std::string withSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

bool isRegularFile(const std::string& path) {
  // The error_code overload turns a missing file or an unreadable folder into false instead of an
  // exception.
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

FileUtils* FileUtils::getInstance() {
  static FileUtils instance;
  return &instance;
}

FileUtils::FileUtils() {
  std::error_code error;
  defaultRoot_ = withSlash(std::filesystem::current_path(error).string());
  searchPaths_ = {defaultRoot_};
}

// Reads defaultRoot_ without locking, so callers must already hold mutex_, which is not recursive.
// With root "/game/", "ui" becomes "/game/ui/", "/data" becomes "/data/", and an empty path gives
// the root.
std::string FileUtils::resolveAgainstRoot(const std::string& path) const {
  if (path.empty()) return defaultRoot_;
  if (path.front() == '/') return withSlash(path);
  return withSlash(defaultRoot_ + path);
}

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
  std::lock_guard lock(mutex_);
  defaultRoot_ = withSlash(path.empty() ? std::string("./") : path);
  // Discards search paths added earlier, so a custom list has to be set after the root.
  searchPaths_ = {defaultRoot_};
  cache_.clear();
}

std::string FileUtils::getDefaultResourceRootPath() const {
  std::lock_guard lock(mutex_);
  return defaultRoot_;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
  std::lock_guard lock(mutex_);
  searchPaths_.clear();
  for (const std::string& path : paths) {
    std::string full = resolveAgainstRoot(path);
    // A repeated folder keeps its first, higher-priority position.
    if (std::find(searchPaths_.begin(), searchPaths_.end(), full) == searchPaths_.end()) {
      searchPaths_.push_back(full);
    }
  }
  cache_.clear();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
  std::lock_guard lock(mutex_);
  std::string full = resolveAgainstRoot(path);
  // A path already listed keeps its place, even when front is true.
  if (std::find(searchPaths_.begin(), searchPaths_.end(), full) != searchPaths_.end()) return;
  if (front) {
    searchPaths_.insert(searchPaths_.begin(), full);
  } else {
    searchPaths_.push_back(full);
  }
  cache_.clear();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
  std::lock_guard lock(mutex_);
  return searchPaths_;
}

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& folders) {
  std::lock_guard lock(mutex_);
  resolutions_.clear();
  for (const std::string& folder : folders) {
    // Empty folders are skipped because the lookup tries the bare search path last anyway.
    if (!folder.empty()) resolutions_.push_back(withSlash(folder));
  }
  cache_.clear();
}

void FileUtils::addSearchResolutionsOrder(const std::string& folder, bool front) {
  if (folder.empty()) return;
  std::lock_guard lock(mutex_);
  if (front) {
    resolutions_.insert(resolutions_.begin(), withSlash(folder));
  } else {
    resolutions_.push_back(withSlash(folder));
  }
  cache_.clear();
}

std::vector<std::string> FileUtils::getSearchResolutionsOrder() const {
  std::lock_guard lock(mutex_);
  return resolutions_;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
  if (filename.empty()) return "";
  // Absolute names bypass the search, the cache and the lock.
  if (filename.front() == '/') return isRegularFile(filename) ? filename : "";
  std::lock_guard lock(mutex_);
  // A hit is returned without checking the disk again, so a file deleted since then is still
  // reported until the cache is cleared.
  if (auto found = cache_.find(filename); found != cache_.end()) return found->second;
  // Search path outranks resolution folder: with paths "/a/", "/b/" and folder "hd/", the order
  // for "x.png" is "/a/hd/x.png", "/a/x.png", "/b/hd/x.png", "/b/x.png".
  for (const std::string& path : searchPaths_) {
    for (const std::string& folder : resolutions_) {
      std::string candidate = path + folder + filename;
      if (isRegularFile(candidate)) return cache_[filename] = candidate;
    }
    std::string candidate = path + filename;
    if (isRegularFile(candidate)) return cache_[filename] = candidate;
  }
  // Misses are not cached: content may appear later (a downloaded file, a test fixture).
  return "";
}

bool FileUtils::isFileExist(const std::string& filename) const {
  return !fullPathForFilename(filename).empty();
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
  std::string path = fullPathForFilename(filename);
  if (path.empty()) return "";
  // Opening at the end lets tellg report the file's size.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return "";
  // One read of the whole file: a stream iterator goes a character at a time, which is most of
  // the cost of opening a picture in a debugging or sanitizer build.
  const std::streamoff size = in.tellg();
  // Covers a failed tellg, which returns -1, as well as an empty file; callers cannot tell either
  // from a missing one.
  if (size <= 0) return "";
  std::string data(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  // A short read gives an empty result, never partial contents.
  if (!in.read(data.data(), size)) return "";
  return data;
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
  std::string text = getStringFromFile(filename);
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
  return PlistReader::parseMap(getStringFromFile(filename));
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
  return PlistReader::parseVector(getStringFromFile(filename));
}

void FileUtils::setWritablePath(const std::string& path) {
  std::lock_guard lock(mutex_);
  // An empty path stays empty, since withSlash adds nothing to it. The lookup cache is kept
  // because this folder is not searched.
  writablePath_ = withSlash(path);
}

std::string FileUtils::getWritablePath() const {
  std::lock_guard lock(mutex_);
  return writablePath_;
}

void FileUtils::purgeCachedEntries() {
  std::lock_guard lock(mutex_);
  cache_.clear();
}

}  // namespace scene
