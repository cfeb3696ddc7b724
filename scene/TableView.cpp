// TableView.cpp: cell positions, the visible range and cell reuse.
#include "scene/TableView.h"

#include <algorithm>

namespace scene {

// Shows a long list with only the cells that are in view. reloadData asks the data source for the
// cell sizes and turns them into running positions; each offset change then reaches layoutCells
// through didScroll. That finds the first and last visible index, moves cells outside them to a
// pool and asks the data source for the missing ones, which it may take from the pool with
// dequeueCell. used_ maps an index to its placed cell, and the layout, update and tap code all
// rely on it.
TableViewCell* TableViewCell::create() {
  return createAutoreleased<TableViewCell>();
}

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
  auto* table = new TableView();
  if (!table->initWithDataSource(dataSource, viewSize)) {
    // Drops the reference that new created, as the table has not been autoreleased yet.
    table->release();
    return nullptr;
  }
  table->autorelease();
  return table;
}

bool TableView::initWithDataSource(TableViewDataSource* dataSource, const Size& viewSize) {
  if (!initWithViewSize(viewSize, nullptr)) return false;
  dataSource_ = dataSource;
  setDirection(Direction::Vertical);
  // No cells show yet: positions_ stays empty, and layoutCells does nothing until reloadData fills
  // it.
  return true;
}

void TableView::setTableDelegate(TableViewDelegate* delegate) {
  tableDelegate_ = delegate;
  // The same object gets the scroll events, so a later setDelegate call redirects those but not
  // the taps.
  setDelegate(delegate);
}

void TableView::setVerticalFillOrder(FillOrder order) {
  // Setting the same order again keeps the scroll position; a real change reloads and goes back to
  // the beginning.
  if (fillOrder_ == order) return;
  fillOrder_ = order;
  reloadData();
}

float TableView::offsetOfIndex(std::ptrdiff_t idx) const {
  if (positions_.empty()) return 0.0f;
  // positions_ has one entry more than there are cells, so the index after the last cell gives the
  // list's total length.
  idx = std::clamp<std::ptrdiff_t>(idx, 0, static_cast<std::ptrdiff_t>(positions_.size()) - 1);
  return positions_[static_cast<std::size_t>(idx)];
}

std::ptrdiff_t TableView::indexAtOffset(float offset) const {
  if (positions_.size() < 2) return -1;
  // Finds the last cell starting at or before the offset. With positions 0, 40, 80, 120, offset 39
  // gives cell 0 and 40 gives cell 1. Offsets past either end, as while bouncing, clamp to the
  // first or last cell: -10 gives 0 and 130 gives 2. With no cells the answer is -1.
  auto it = std::upper_bound(positions_.begin(), positions_.end(), offset);
  std::ptrdiff_t idx = (it - positions_.begin()) - 1;
  return std::clamp<std::ptrdiff_t>(idx, 0, static_cast<std::ptrdiff_t>(positions_.size()) - 2);
}

void TableView::placeCell(TableViewCell* cell, std::ptrdiff_t idx) {
  Size containerSize = getContainerSize();
  float start = offsetOfIndex(idx);
  float end = offsetOfIndex(idx + 1);
  cell->setAnchorPoint(Vec2());
  // A cell without a size of its own takes its slot's, so taps on it can be found.
  if (cell->getContentSize() == Size()) {
    cell->setContentSize(getDirection() == Direction::Horizontal
                             ? Size(end - start, containerSize.height)
                             : Size(containerSize.width, end - start));
  }
  if (getDirection() == Direction::Horizontal) {
    cell->setPosition(Vec2(start, 0));
  } else if (fillOrder_ == FillOrder::TopDown) {
    // Container y runs upwards while the list runs down, so the cell's lower edge is measured from
    // its end. In a container 200 high, a cell from 0 to 40 sits at y 160.
    cell->setPosition(Vec2(0, containerSize.height - end));
  } else {
    cell->setPosition(Vec2(0, start));
  }
  cell->setIdx(idx);
}

void TableView::recycle(TableViewCell* cell) {
  // The pool takes its reference first, because removeChild may drop the last other one.
  freed_.emplace_back(cell);
  cell->reset();
  getContainer()->removeChild(cell, true);
}

TableViewCell* TableView::dequeueCell() {
  if (freed_.empty()) return nullptr;
  RefPtr<TableViewCell> cell = freed_.back();
  freed_.pop_back();
  // The pool keeps it alive until the data source adds it back to the table.
  cell->retain();
  // Balances the retain later, so the cell outlives the local RefPtr and the caller has time to
  // add it.
  cell->autorelease();
  return cell.get();
}

void TableView::reloadData() {
  for (auto& [idx, cell] : std::map<std::ptrdiff_t, TableViewCell*>(used_)) recycle(cell);
  used_.clear();
  positions_.clear();
  std::ptrdiff_t count = dataSource_ ? dataSource_->numberOfCellsInTableView(this) : 0;
  float total = 0.0f;
  // The leading zero is the start of cell 0; each pass then adds the end of its cell. Three cells
  // of 40 give 0, 40, 80, 120, and an empty list just 0.
  positions_.push_back(0.0f);
  float across = 0.0f;
  for (std::ptrdiff_t i = 0; i < count; ++i) {
    Size size = dataSource_->tableCellSizeForIndex(this, i);
    bool horizontal = getDirection() == Direction::Horizontal;
    total += horizontal ? size.width : size.height;
    across = std::max(across, horizontal ? size.height : size.width);
    positions_.push_back(total);
  }
  Size view = getViewSize();
  Size content = getDirection() == Direction::Horizontal
                     ? Size(total, std::max(across, view.height))
                     : Size(std::max(across, view.width), std::max(total, view.height));
  // A vertical list shorter than the view fills the view's height, so a top-down list still
  // starts at the view's top edge.
  getContainer()->setContentSize(content);
  // Show the beginning: the top of a top-down list, the left of a horizontal one.
  Vec2 start;
  if (getDirection() != Direction::Horizontal && fillOrder_ == FillOrder::TopDown) {
    start = getMinContainerOffset();
  }
  setContentOffset(start, false);
}

void TableView::didScroll() {
  // Cells are laid out first, so they are in place by the time the base class reacts to the
  // scroll.
  layoutCells();
  ScrollView::didScroll();
}

void TableView::layoutCells() {
  // The flag stops a data source that moves the table from inside tableCellAtIndex from starting a
  // second layout within this one.
  if (laying_ || !dataSource_ || positions_.size() < 2) return;
  laying_ = true;
  // The visible stretch in list coordinates (from the list's beginning).
  Vec2 offset = getContentOffset();
  Size view = getViewSize();
  Size content = getContainerSize();
  float from, to;
  if (getDirection() == Direction::Horizontal) {
    from = -offset.x;
    to = from + view.width;
  } else if (fillOrder_ == FillOrder::TopDown) {
    // Container y of the view's top is view.height - offset.y; list offset counts from top.
    from = content.height - (view.height - offset.y);
    // With content 400 high and a view of 100, offset -300 gives 0 to 100, the list's beginning;
    // offset -250 gives 50 to 150.
    to = from + view.height;
  } else {
    from = -offset.y;
    to = from + view.height;
  }
  std::ptrdiff_t first = indexAtOffset(from);
  // The small step back leaves out a cell that only touches the view's far edge. With cells of 40
  // and a stretch from 0 to 80, 79.99 gives cell 1, where 80 would give cell 2.
  std::ptrdiff_t last = indexAtOffset(std::max(from, to - 0.01f));

  // Walks a copy because the loop erases from used_. Recycling comes before filling, so the data
  // source can reuse these cells at once.
  for (auto& [idx, cell] : std::map<std::ptrdiff_t, TableViewCell*>(used_)) {
    if (idx < first || idx > last) {
      used_.erase(idx);
      recycle(cell);
    }
  }
  for (std::ptrdiff_t idx = first; idx <= last && idx >= 0; ++idx) {
    if (used_.count(idx)) continue;
    TableViewCell* cell = dataSource_->tableCellAtIndex(this, idx);
    // An index without a cell stays out of used_, so the data source is asked for it again at the
    // next layout.
    if (!cell) continue;
    placeCell(cell, idx);
    if (cell->getParent() != getContainer()) {
      if (cell->getParent()) cell->removeFromParentAndCleanup(false);
      getContainer()->addChild(cell);
    }
    used_[idx] = cell;
  }
  laying_ = false;
}

TableViewCell* TableView::cellAtIndex(std::ptrdiff_t idx) const {
  auto it = used_.find(idx);
  return it == used_.end() ? nullptr : it->second;
}

void TableView::updateCellAtIndex(std::ptrdiff_t idx) {
  TableViewCell* old = cellAtIndex(idx);
  // A cell out of view needs no update, as the data source is asked for it afresh when it scrolls
  // in.
  if (!old || !dataSource_) return;
  used_.erase(idx);
  // The old cell enters the pool before the data source is asked, so the very same cell may come
  // back with new content.
  recycle(old);
  TableViewCell* cell = dataSource_->tableCellAtIndex(this, idx);
  if (!cell) return;
  placeCell(cell, idx);
  if (cell->getParent() != getContainer()) getContainer()->addChild(cell);
  used_[idx] = cell;
}

void TableView::onTouchEnded(Touch* touch) {
  // Read before the base handler runs, since it may change the touch state.
  bool tap = touch == touch_ && !touchMoved_;
  ScrollView::onTouchEnded(touch);
  if (!tap || !tableDelegate_) return;
  // Cells are children of the container, so their bounding boxes are in its coordinates.
  Vec2 local = getContainer()->convertToNodeSpace(touch->getLocation());
  for (auto& [idx, cell] : used_) {
    if (cell->getBoundingBox().containsPoint(local)) {
      tableDelegate_->tableCellTouched(this, cell);
      // Leaving at once matters: the delegate may reload the table, which changes the map this
      // loop walks.
      return;
    }
  }
}

}  // namespace scene
