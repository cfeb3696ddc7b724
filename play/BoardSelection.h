// BoardSelection.h: the selected square, the square a drag hovers over, and the target marks.
#pragma once

namespace tarnwick {

class BoardChessLayer;
class FieldInBoard;

// The transient touch state of one board: which square is selected (its piece's targets are
// marked on the squares) and which square a dragged piece hovers over. The squares' own touch
// handlers (FieldInBoard) drive it; a lock clears it. Nothing here is stored. Game thread only.
class BoardSelection {
 public:
  explicit BoardSelection(const BoardChessLayer& layer) : layer_(layer) {}

  // Selects `field` (null: nothing) and marks the targets of its piece, after clearing the
  // marks of the one before.
  void select(FieldInBoard* field);
  FieldInBoard* selected() const { return selectedField; }
  // The square under a dragged piece (null: none), painted while the drag is over it.
  void setDragged(FieldInBoard* field);
  FieldInBoard* dragged() const { return draggedField; }
  // No drag, and no square marked or painted as selected; the selected square stays recorded,
  // so a tap on it after an unlock still finds its piece selected.
  void clearMarks();

 private:
  void markTargets(FieldInBoard* field);

  const BoardChessLayer& layer_;
  FieldInBoard* selectedField = nullptr;
  FieldInBoard* draggedField = nullptr;
};

}  // namespace tarnwick
