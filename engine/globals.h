// globals.h: the engine's process-wide objects for stand-alone use: book, game record, log.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/book.h"
#include "engine/gamelog.h"

namespace merlon {

// Set up once, in the order initOptions (options.h), initGlobals, delayedInit, and released by
// cleanupGlobals at exit; the puzzle game uses none of them. Not thread-safe.
extern BookReader openingBook;
extern std::unique_ptr<MoveArray> gameMoves;
extern std::unique_ptr<Log> theLog;  // null unless the log was asked for and opened
extern std::atomic<bool> input_lock;

// Records the program path, creates the move list (200 moves) and, with createLog and
// "log.enabled", the log with its header.
void initGlobals(const std::string& programPath, bool createLog);
// Tablebases (when enabled) and the book (when enabled), both next to the program unless
// configured otherwise.
void delayedInit();
void cleanupGlobals();

}  // namespace merlon
