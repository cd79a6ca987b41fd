// A string grid: fixed heading rows drawn as raised button faces, data cells
// on the window colour, 1-pixel grid lines after each column and row, cell
// text drawn on one line 2 pixels right of and below the cell's corner,
// clipped. No editing, no resizing, range selection, scroll bars only when
// the cells do not fit. Cells are addressed column first, then row.
#pragma once

#include <QTableWidget>

namespace zk::ui {

class TStringGrid : public QTableWidget {
  Q_OBJECT
  Q_PROPERTY(QString colWidths READ ColWidths WRITE setColWidths)
  Q_PROPERTY(int fixedRows READ FixedRows WRITE setFixedRows)
  Q_PROPERTY(int defaultRowHeight READ DefaultRowHeight WRITE setDefaultRowHeight)

 public:
  explicit TStringGrid(QWidget* parent = nullptr);

  // Column widths without their grid line, as "231 234 224 214".
  QString ColWidths() const;
  void setColWidths(const QString& widths);

  int FixedRows() const { return fixedRows_; }
  void setFixedRows(int rows);

  int DefaultRowHeight() const { return rowHeight_; }
  void setDefaultRowHeight(int height);

  QString Cell(int col, int row) const;
  // Sets a cell's text; the text of the last heading row is also the
  // column's (hidden) header, which screen readers speak with each cell.
  void SetCell(int col, int row, const QString& text);

  // The width and height the cells need, grid lines included.
  QSize ContentSize() const;

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void ApplyGeometry();

  QList<int> colWidths_;
  int fixedRows_ = 1;
  int rowHeight_ = 24;
};

}  // namespace zk::ui
