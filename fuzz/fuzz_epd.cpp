// fuzz_epd.cpp: EPD lines (position and operations) from a stream, until the end of input.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/board.h"
#include "engine/chessio.h"

using namespace merlon;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  Board board;
  EPDRecord record;
  // Each record consumes at least one character, so the loop ends.
  for (size_t records = 0; ChessIO::readEPDRecord(in, board, record); ++records) {
    if (records > size + 1) std::abort();
    std::string opcode, operand;
    for (size_t i = 0; record.getData(i, opcode, operand); ++i)
      if (opcode.empty() || operand.empty()) std::abort();
  }
  return 0;
}
