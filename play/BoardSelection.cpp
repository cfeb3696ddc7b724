// BoardSelection.cpp: selecting a square, marking its piece's targets, the drag's hover square.
#include "play/BoardSelection.h"

#include "play/BoardChessLayer.h"
#include "play/FieldInBoard.h"
#include "play/rules/MoveRules.h"

namespace tarnwick {

void BoardSelection::select(FieldInBoard* field) {
  for (FieldInBoard* f : layer_.getFields()) {
    f->setPossible(false);
    f->setPossibleBeating(false);
  }
  if (selectedField) selectedField->setActive(false);
  selectedField = field;
  if (selectedField) {
    markTargets(selectedField);
    selectedField->setActive(true);
  }
}

void BoardSelection::setDragged(FieldInBoard* field) {
  if (draggedField) draggedField->setDragged(false);
  draggedField = field;
  if (draggedField) draggedField->setDragged(true);
}

void BoardSelection::clearMarks() {
  setDragged(nullptr);
  for (FieldInBoard* f : layer_.getFields()) {
    f->setPossible(false);
    f->setPossibleBeating(false);
    f->setActive(false);
  }
}

void BoardSelection::markTargets(FieldInBoard* field) {
  if (!field || !field->getPawn()) return;
  // The rules live in play/rules (the same ray orders and king tests); the marks are applied
  // in square order, which leaves every square in the state the ray walk would.
  const TargetMarks marks = possibleTargets(layer_.plainBoard(), field->getSquare());
  for (int square = 0; square < 64; ++square) {
    FieldInBoard* target = layer_.getFieldFromSquare(square);
    if ((marks.possible >> square) & 1U) target->setPossible(true);
    if ((marks.beating >> square) & 1U) target->setPossibleBeating(true);
  }
}

}  // namespace tarnwick
