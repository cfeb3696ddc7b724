// DataDir.h: where the game keeps its save files on a desktop.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The value of "--data-dir DIR" or "--data-dir=DIR" on the command line (the last one wins), or
// empty when it is not given. Other arguments are left alone for their own readers.
std::string dataDirArgument(int argc, const char* const* argv);

// The save folder, first match wins: `commandLineDir` (from dataDirArgument), the environment
// variable TARNWICK_DATA_DIR, $XDG_DATA_HOME/tarnwick (an absolute XDG_DATA_HOME only, as the
// XDG rules say), $HOME/.local/share/tarnwick, and last "./tarnwick-data" when even HOME is
// unset. Empty values count as not given. Does not touch the file system.
std::filesystem::path resolveDataDir(const std::string& commandLineDir);

// Creates `dir` and its parents (new folders are private to the user, 0700). Returns false and
// fills `error` when it does not exist as a folder afterwards.
bool ensureDataDir(const std::filesystem::path& dir, std::string& error);

// Claims `dir` for this process until it ends: an exclusive lock (flock) on "tarnwick.lock" in
// it, which the system drops when the process ends in any way, a kill included. False when
// another process holds it (`otherCopy` set) or the lock file cannot be made (`otherCopy` clear,
// `error` saying why: the game then runs without the lock rather than not at all). Claiming a
// folder this process already holds answers true.
bool lockDataDir(const std::filesystem::path& dir, bool& otherCopy, std::string& error);

}  // namespace platform
