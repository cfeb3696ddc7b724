// TableView.h: a vertical or horizontal list of reusable cells on a ScrollView.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "scene/ScrollView.h"

namespace scene {

class TableView;

// One row (or column) of a table. The table sets its index and position; cells scrolled
// out of view go to a reuse queue (dequeueCell) instead of being destroyed.
class TableViewCell : public Node {
 public:
  static TableViewCell* create();
  std::ptrdiff_t getIdx() const { return idx_; }
  void setIdx(std::ptrdiff_t idx) { idx_ = idx; }
  // Called when the cell goes to the reuse queue.
  virtual void reset() { idx_ = -1; }

 private:
  std::ptrdiff_t idx_ = -1;
};

// What the table shows: how many cells, how big, and the cell for an index (made anew or
// taken from table->dequeueCell() and refilled).
class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual std::ptrdiff_t numberOfCellsInTableView(TableView* table) = 0;
  virtual Size tableCellSizeForIndex(TableView* table, std::ptrdiff_t idx) {
    return cellSizeForTable(table);
  }
  virtual Size cellSizeForTable(TableView* table) { return Size(); }
  virtual TableViewCell* tableCellAtIndex(TableView* table, std::ptrdiff_t idx) = 0;
};

// Scroll events (from ScrollViewDelegate) and taps on cells.
class TableViewDelegate : public ScrollViewDelegate {
 public:
  void scrollViewDidScroll(ScrollView* view) override {}
  virtual void tableCellTouched(TableView* table, TableViewCell* cell) {}
};

// Cells laid out one after the other along the direction (Vertical or Horizontal only).
// Vertical tables fill TopDown (cell 0 at the top, the default) or BottomUp. Only the cells
// in view (plus none spare) exist; reloadData asks the data source again from scratch and
// shows the start of the list. A tap (a touch that ends without dragging) on a cell calls
// tableCellTouched. Neither the data source nor the delegate is owned. Game thread only.
class TableView : public ScrollView {
 public:
  enum class FillOrder { TopDown, BottomUp };

  static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
  bool initWithDataSource(TableViewDataSource* dataSource, const Size& viewSize);

  void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
  TableViewDataSource* getDataSource() const { return dataSource_; }
  void setTableDelegate(TableViewDelegate* delegate);
  TableViewDelegate* getTableDelegate() const { return tableDelegate_; }
  void setVerticalFillOrder(FillOrder order);
  FillOrder getVerticalFillOrder() const { return fillOrder_; }

  void reloadData();
  // The cell shown for idx, or null when it is not in view.
  TableViewCell* cellAtIndex(std::ptrdiff_t idx) const;
  // Asks the data source for that cell again (when it is in view).
  void updateCellAtIndex(std::ptrdiff_t idx);
  // A cell from the reuse queue, or null when there is none.
  TableViewCell* dequeueCell();
  std::size_t getVisibleCellCount() const { return used_.size(); }

  void onTouchEnded(Touch* touch) override;

 protected:
  void didScroll() override;

 private:
  // Start of cell idx along the direction, measured from the list's beginning.
  float offsetOfIndex(std::ptrdiff_t idx) const;
  std::ptrdiff_t indexAtOffset(float offset) const;
  void placeCell(TableViewCell* cell, std::ptrdiff_t idx);
  void recycle(TableViewCell* cell);
  void layoutCells();

  TableViewDataSource* dataSource_ = nullptr;
  TableViewDelegate* tableDelegate_ = nullptr;
  FillOrder fillOrder_ = FillOrder::TopDown;
  std::vector<float> positions_;  // positions_[i] = start of cell i; size = count + 1
  std::map<std::ptrdiff_t, TableViewCell*> used_;  // children of the container
  std::vector<RefPtr<TableViewCell>> freed_;
  bool laying_ = false;
};

}  // namespace scene
