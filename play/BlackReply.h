// BlackReply.h: Black's answer to a White move: the composed reply, else the engine's search.
#pragma once

#include <memory>
#include <vector>

#include "engine/board.h"
#include "engine/statistics.h"
#include "play/rules/PlainBoard.h"
#include "puzzle/MoveWord.h"

namespace merlon {
class SearchController;
}

namespace tarnwick {

// The engine side of one play. It owns an engine Board, loaded from the screen position for
// each check test and before each reply, and the SearchController that answers off the composed
// line. The composed reply (a MovePair's black move word) names its origin or leaves it to be
// found on the loaded board; when no piece can make it, or the play is off the composed line,
// the engine searches for kEngineTimeLimitMs on the calling thread. Game thread only.
class BlackReply {
 public:
  static constexpr int kEngineTimeLimitMs = 170;

  // An origin and a destination as engine squares; kNoSquare (or any value outside 0..63) where
  // no reply was found.
  struct Squares {
    int origin = kNoSquare;
    int destination = kNoSquare;
  };

  BlackReply();
  ~BlackReply();
  BlackReply(const BlackReply&) = delete;
  BlackReply& operator=(const BlackReply&) = delete;

  // True when `side`'s king is attacked in `position`; the board is left loaded with it, `side`
  // to move (false, the board half loaded, when the engine refuses the position).
  bool isSideInCheck(const PlainBoard& position, merlon::ColorType side);
  // Loads the position the reply is chosen in, Black to move.
  void load(const PlainBoard& position);
  // Black's move on the board as last loaded: `composed` when it is given and a piece can make
  // it, else the engine's; no search once stopped (the composed squares, perhaps none, stand).
  Squares choose(const MoveWord* composed);
  // Black is to move again on the loaded board once the reply is on the screen.
  void setBlackToMove();
  // The engine square of the piece of colour `white` and `type` that can make a move to
  // `destination` on the board as last loaded, or 127.
  int findStartMove(int destination, int type, bool white) const;
  // Drops the search controller: the scene is being left and no reply will be searched.
  void stop();
  merlon::SearchController* getSearchController() const { return searcher.get(); }

  // Milliseconds each engine search took in this process (for the figures).
  static const std::vector<double>& engineTimesMs();

 private:
  merlon::Board board;
  merlon::Statistics statistics;
  std::unique_ptr<merlon::SearchController> searcher;
};

}  // namespace tarnwick
