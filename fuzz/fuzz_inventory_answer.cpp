// fuzz_inventory_answer.cpp: arbitrary bytes as the inventory server's answer body. The codec
// must read any of them; an answer it read must survive the server side's encoder unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "state/InventoryCodec.h"

using namespace tarnwick;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const InventoryAnswer answer = decodeInventoryAnswer(body);
  (void)decodeInventoryRequest(body);
  if (!answer.isObject || !answer.status) return 0;
  const InventoryAnswer again =
      decodeInventoryAnswer(encodeInventoryAnswer(*answer.status, answer, answer.hasResult));
  if (!again.isObject || again.status != answer.status || again.hasResult != answer.hasResult)
    std::abort();
  if (answer.hasResult && (again.extra != answer.extra || again.coins != answer.coins ||
                           again.deviceID != answer.deviceID || again.userID != answer.userID ||
                           again.deviceType != answer.deviceType)) {
    std::abort();
  }
  return 0;
}
