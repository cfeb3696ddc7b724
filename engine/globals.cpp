// globals.cpp: creating and releasing the engine's stand-alone globals.
#include "engine/globals.h"

#include "engine/gaviota.h"
#include "engine/options.h"

namespace merlon {

// Holds the process-wide book, move list and log, and sets them up in two steps: first the
// records, then the tablebases and book, which depend on the options. Cleanup releases them all.
BookReader openingBook;
std::unique_ptr<MoveArray> gameMoves;
std::unique_ptr<Log> theLog;
std::atomic<bool> input_lock{false};

void initGlobals(const std::string& path, bool createLog) {
  programPath = path;
  gameMoves = std::make_unique<MoveArray>(200);
  if (createLog && options.log.enabled) {
    auto log = std::make_unique<Log>();
    const std::string file =
        options.log.pathName.empty() ? derivePath("merlon.log") : options.log.pathName;
    // The log is published only after its file opened, so a non-null theLog can be written to.
    if (log->open(file, options.log.append)) {
      log->clear();
      log->write_header();
      theLog = std::move(log);
    }
  }
  input_lock = false;
}

void delayedInit() {
  if (options.search.use_tablebases && options.search.tablebase_type == "Gaviota") {
    std::string path = options.search.gtb_path;
    if (path.empty()) path = derivePath("gtb");
    // Stays 0 when the setup fails.
    EGTBMenCount =
        GaviotaTb::initTB(path, options.search.gtb_scheme, options.search.gtb_cache_size);
  }
  if (options.book.book_enabled) openingBook.open(derivePath("book.bin"));
}

void cleanupGlobals() {
  openingBook.close();
  gameMoves.reset();
  theLog.reset();
  GaviotaTb::freeTB();
  // Reset with the tables, so the count does not outlive them.
  EGTBMenCount = 0;
}

}  // namespace merlon
