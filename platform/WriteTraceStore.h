// WriteTraceStore.h: a settings store wrapper that reports every write on a file descriptor, so
// an outside observer (the crash test) knows which values the game was told are stored.
#pragma once

#include <memory>

#include "platform/SettingsStore.h"

namespace platform {

// Wraps `inner`. Each setter and remove writes one line before it calls `inner`:
//   "settings-begin\t<type>\t<key>\t<value>\n"
// and one line after `inner` returned (the value is then acknowledged):
//   "settings-done\t<type>\t<key>\t<value>\n"
// <type> is bool, int, float (printed with %.9g), string or remove (empty value). Tab, newline,
// carriage return and backslash in keys and values are written as \t, \n, \r and \\. Each line
// goes out in one write(2) with no buffering, so a line that arrived is complete and a killed
// process loses at most the lines it had not yet written. Reads pass straight through.
//
// Thread-safe as far as `inner` is: lines of two threads never interleave within a line, but the
// begin and done lines of concurrent writes may.
std::unique_ptr<SettingsStore> traceSettingsWrites(std::unique_ptr<SettingsStore> inner, int fd);

// The wrapper when the environment variable TARNWICK_TRACE_SETTINGS is "1" (lines on standard
// error), else `inner` unchanged. A debug aid: the game never sets it.
std::unique_ptr<SettingsStore> traceSettingsWritesIfAsked(std::unique_ptr<SettingsStore> inner);

}  // namespace platform
