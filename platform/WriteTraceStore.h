// WriteTraceStore.h: a settings store wrapper that reports every write on a file descriptor, so
// an outside observer (the crash test) knows which values the game was told are stored.
#pragma once

#include <memory>

#include "platform/SettingsStore.h"

namespace platform {

// Wraps `inner`. A setter or remove outside a transaction writes one line before it calls
// `inner`:
//   "settings-begin\t<type>\t<key>\t<value>\n"
// and, when `inner` stored it (the value is then acknowledged), one line after:
//   "settings-done\t<type>\t<key>\t<value>\n"
// A transaction's writes are held back until its outermost commit, which writes
//   "settings-begin\tbatch\t<N>\t\n" and N lines "settings-write\t<type>\t<key>\t<value>\n"
// (in one write(2)) before the commit and "settings-done\tbatch\t<N>\t\n" after it, when the
// commit succeeded; a rolled-back transaction writes nothing. So the writes between a batch's
// begin and its done are stored all together or not at all, and a write without its done line was
// not acknowledged. <type> is bool, int, float (printed with %.9g), string or remove (empty
// value). Tab, newline, carriage return and backslash in keys and values are written as \t, \n,
// \r and \\. Each line goes out unbuffered, so a line that arrived is complete and a killed
// process loses at most the lines it had not yet written. Reads pass straight through.
//
// A durable write is a write outside a transaction or a committed transaction with writes. With
// the environment variable TARNWICK_TRACE_KILL_AFTER=N the process SIGKILLs itself right after
// the done line of its Nth durable write, so that a test can stop it at every write in turn.
//
// Thread-safe as far as `inner` is; a transaction holds the wrapper for its thread, so the lines
// of one never mix with another thread's.
std::unique_ptr<SettingsStore> traceSettingsWrites(std::unique_ptr<SettingsStore> inner, int fd);

// The wrapper when the environment variable TARNWICK_TRACE_SETTINGS is "1" (lines on standard
// error), else `inner` unchanged. A debug aid: the game never sets it.
std::unique_ptr<SettingsStore> traceSettingsWritesIfAsked(std::unique_ptr<SettingsStore> inner);

}  // namespace platform
