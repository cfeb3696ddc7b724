// BlackReply.cpp: the engine board and search behind Black's replies, and the composed lookup.
#include "play/BlackReply.h"

#include <chrono>
#include <mutex>
#include <ostream>

#include "engine/attacks.h"
#include "engine/controller.h"
#include "engine/scoring.h"
#include "play/rules/MoveRules.h"

namespace tarnwick {
namespace {

// The search reports its progress as text at the talk level the game asks for; nobody reads it
// during play, so it goes nowhere instead of filling the console.
std::ostream& discardedSearchOutput() {
  static std::ostream stream(nullptr);
  return stream;
}

void initEngineTables() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The launch may be building these on its worker: the once-guarded entries wait for it.
    merlon::Attacks::ensureInitialised();
    merlon::Scoring::init();
  });
}

std::vector<double>& engineTimes() {
  static std::vector<double> times;
  return times;
}

}  // namespace

BlackReply::BlackReply() {
  initEngineTables();
  // A reply searches for 170 ms, a few hundred thousand nodes: 4 MiB of entries hold them, and
  // a smaller table is cleared sooner when the board opens.
  searcher = std::make_unique<merlon::SearchController>(std::size_t{4} << 20);
  searcher->setOutput(discardedSearchOutput());
}

BlackReply::~BlackReply() = default;

const std::vector<double>& BlackReply::engineTimesMs() {
  return engineTimes();
}

bool BlackReply::isSideInCheck(const PlainBoard& position, merlon::ColorType side) {
  if (!loadEngineBoard(position, side, board)) return false;
  return board.checkStatus() == merlon::InCheck;
}

void BlackReply::load(const PlainBoard& position) {
  loadEngineBoard(position, merlon::Black, board);
}

BlackReply::Squares BlackReply::choose(const MoveWord* composed) {
  Squares reply;
  bool found = composed != nullptr;
  if (found) {
    reply.origin = moveOrigin(*composed);
    reply.destination = moveDestination(*composed);
    if (reply.origin == kNoSquare)
      reply.origin = findStartMove(reply.destination, movePieceType(*composed), false);
    if (reply.origin < 0 || reply.origin > 63) found = false;
  }
  if (!found && searcher) {
    const auto start = std::chrono::steady_clock::now();
    const merlon::Move move = searcher->findBestMove(board, merlon::FixedTime, kEngineTimeLimitMs,
                                                     30, 62, 0, 1, statistics, 2);
    engineTimes().push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    reply.origin = static_cast<int>(merlon::StartSquare(move));
    reply.destination = static_cast<int>(merlon::DestSquare(move));
  }
  return reply;
}

void BlackReply::setBlackToMove() {
  board.sideToMove = merlon::Black;
}

int BlackReply::findStartMove(int destination, int type, bool white) const {
  return tarnwick::findStartMove(board, destination, type, white);
}

void BlackReply::stop() {
  searcher.reset();
}

}  // namespace tarnwick
