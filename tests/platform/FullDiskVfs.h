// FullDiskVfs.h: the system's own SQLite file layer with a switch that makes every write fail as
// on a full disk, for tests of what the settings store does when the disk refuses.
#pragma once

#include <sqlite3.h>

#include <atomic>

namespace platform::testing {

// While alive it is SQLite's default file layer, so a store opened meanwhile uses it. Writes go
// through to the real file until full(true); from then on each write answers SQLITE_FULL and
// changes nothing.
class FullDiskVfs {
 public:
  FullDiskVfs() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "tarnwick-full-disk";
    vfs_.szOsFile = slotOffset(real_) + static_cast<int>(sizeof(void*));
    vfs_.xOpen = &FullDiskVfs::open;
    vfs_.pAppData = this;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FullDiskVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
  }
  FullDiskVfs(const FullDiskVfs&) = delete;
  FullDiskVfs& operator=(const FullDiskVfs&) = delete;

  void full(bool on) { full_ = on; }
  int refused() const { return refused_; }

 private:
  static int slotOffset(const sqlite3_vfs* real) { return (real->szOsFile + 7) & ~7; }
  static FullDiskVfs& self() { return *instance(); }
  static FullDiskVfs*& instance() {
    static FullDiskVfs* current = nullptr;
    return current;
  }

  // The real layer opens the file into the front of our bigger slot, and the methods it chose
  // (they differ between the database, its journal and its WAL) are kept behind it; only write
  // and truncate are ours.
  static const sqlite3_io_methods*& realMethodsOf(sqlite3_file* f) {
    return *reinterpret_cast<const sqlite3_io_methods**>(reinterpret_cast<char*>(f) +
                                                         slotOffset(self().real_));
  }
  static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                  int* outFlags) {
    auto* me = static_cast<FullDiskVfs*>(vfs->pAppData);
    instance() = me;
    int rc = me->real_->xOpen(me->real_, name, file, flags, outFlags);
    if (rc != SQLITE_OK || file->pMethods == nullptr) return rc;
    realMethodsOf(file) = file->pMethods;
    static sqlite3_io_methods table[4];
    static const sqlite3_io_methods* wrapped[4] = {};
    for (int i = 0; i < 4; ++i) {
      if (wrapped[i] == nullptr) {
        wrapped[i] = file->pMethods;
        table[i] = *file->pMethods;
        table[i].xWrite = [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 at) {
          if (!self().full_) return realMethodsOf(f)->xWrite(f, data, amount, at);
          ++self().refused_;
          return SQLITE_FULL;
        };
        table[i].xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
          if (!self().full_) return realMethodsOf(f)->xTruncate(f, size);
          return SQLITE_FULL;
        };
      }
      if (wrapped[i] == file->pMethods) {
        file->pMethods = &table[i];
        break;
      }
    }
    return rc;
  }

  sqlite3_vfs* real_;
  sqlite3_vfs vfs_;
  std::atomic<bool> full_{false};
  std::atomic<int> refused_{0};
};

}  // namespace platform::testing
