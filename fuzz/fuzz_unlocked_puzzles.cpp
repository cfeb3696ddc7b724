// fuzz_unlocked_puzzles.cpp: arbitrary text as the unlocked-puzzles string of the inventory
// server, and as a whole answer to the sync's answer handler, on the real 200 records. The
// string the records give afterwards must read back to itself.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/HttpClient.h"
#include "puzzle/Puzzle.h"
#include "state/InventorySync.h"
#include "state/ResourceManager.h"

using namespace tarnwick;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // One installation for the whole run: loading 200 records per input would leave too few
  // inputs. Inputs therefore meet the records as earlier ones left them, as answers do in play.
  static ResourceManager* manager = [] {
    ResourceManager* created = ResourceManager::getInstance();
    created->loadPuzzles();
    created->setOpenedFirst5Puzzles();
    return created;
  }();
  InventorySync sync(*manager);

  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] & 1) {
    platform::HttpResponse response;
    response.status = 200;
    response.succeeded = (data[0] & 2) == 0;
    response.body.assign(text.begin(), text.end());
    sync.onSendPostCompleted(&response);
  } else {
    sync.unlockedPuzzlesRev(text);
  }
  const std::string written = sync.unlockedPuzzlesStr();
  sync.unlockedPuzzlesRev(written);
  if (sync.unlockedPuzzlesStr() != written) std::abort();
  InventorySync::cancelPending();
  return 0;
}
