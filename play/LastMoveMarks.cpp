// LastMoveMarks.cpp: moving the last-move tint from square to square, and back on a take-back.
#include "play/LastMoveMarks.h"

#include "play/FieldInBoard.h"

namespace tarnwick {

void LastMoveMarks::mark(FieldInBoard* from, FieldInBoard* to) {
  paint(false);
  earlierFrom = lastFrom;
  earlierTo = lastTo;
  lastFrom = from;
  lastTo = to;
  paint(true);
}

void LastMoveMarks::takeBack() {
  paint(false);
  lastFrom = earlierFrom;
  lastTo = earlierTo;
  paint(true);
}

void LastMoveMarks::paint(bool on) const {
  for (FieldInBoard* square : {lastFrom, lastTo}) {
    if (square) square->setLastMove(on);
  }
}

}  // namespace tarnwick
