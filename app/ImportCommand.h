// ImportCommand.h: `tarnwick --import FILE`: proves the file's problems and adds the sound ones to
// "My problems".
#pragma once
#include <cstdio>
#include <string>

namespace tarnwick {

// With the settings store already installed: reads FILE, proves every position on a worker
// thread, prints one line per position (accepted and duplicate lines to `out`, rejected ones to
// `err`) and the last line "N accepted, M rejected" (duplicates count as rejected) to `out`, and
// stores the accepted problems. Returns 0 when the file could be read, 2 when it could not
// (nothing is stored then).
int importProblems(const std::string& file, std::FILE* out, std::FILE* err);

// The command itself: claims the save folder as the game does (5 when a running game holds it),
// opens its settings (--data-dir as for the game), runs importProblems on standard output and
// error, closes the store.
int runImportCommand(const std::string& file, int argc, const char* const* argv);

}  // namespace tarnwick
