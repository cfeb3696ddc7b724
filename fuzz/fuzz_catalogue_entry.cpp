// fuzz_catalogue_entry.cpp: arbitrary text as a catalogue entry (Puzzle::initWithEntry) and as
// the board field the play layer reads (PlainBoard::fromCatalogueField); a ready record's board
// must also be one the play layer can read, or the game would open a puzzle it cannot show.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/SettingsStore.h"
#include "play/rules/MoveRules.h"
#include "play/rules/PlainBoard.h"
#include "puzzle/Puzzle.h"

using namespace tarnwick;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the day, so records of every day (and their stored keys) are reached.
  const int day = 1 + data[0] % Puzzle::kDays;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  PlainBoard loose;
  if (PlainBoard::fromCatalogueField(text, loose)) {
    for (int square = 0; square < 64; ++square) (void)possibleTargets(loose, square);
  }

  Puzzle record;
  if (!record.initWithEntry(day, text)) return 0;
  PlainBoard board;
  if (!PlainBoard::fromCatalogueField(record.getPawnsSet(), board)) std::abort();
  (void)record.getFirstGoodMove();
  return 0;
}
