// LastMoveMarks.h: the tint on the two squares of the last move, and the move before it.
#pragma once

namespace tarnwick {

class FieldInBoard;

// Either side's last move is shown by tinting its two squares. A take-back makes the move
// before it the last one again, so that one is remembered too (one step back is all a play
// needs: a take-back follows the wrong move at once). Game thread only.
class LastMoveMarks {
 public:
  // Tints the two squares of the move just made, in place of the last move's.
  void mark(FieldInBoard* from, FieldInBoard* to);
  // The move just made is taken back: the move before it is tinted again.
  void takeBack();

 private:
  void paint(bool on) const;

  FieldInBoard* lastFrom = nullptr;
  FieldInBoard* lastTo = nullptr;
  FieldInBoard* earlierFrom = nullptr;
  FieldInBoard* earlierTo = nullptr;
};

}  // namespace tarnwick
