/*
 * A QTableWidget with hidden headers, no built-in grid and no editing, whose cells are all drawn
 * by CellPainter. ApplyGeometry applies colWidths_, rowHeight_ and fixedRows_; each setter calls
 * it. It sizes every column and row, creates missing items, and makes heading rows unselectable.
 * moveCursor and mousePressEvent keep the cursor and clicks out of the heading rows.
 */
#include "ui/controls/tstringgrid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace zk::ui {

namespace {

constexpr int kGridLine = 1;
constexpr int kTextInset = 2;

class CellPainter : public QStyledItemDelegate {
 public:
  CellPainter(TStringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QPalette& palette = grid_->palette();
    // Heading rows are never highlighted, and the focused current cell shows a focus rectangle
    // instead of the highlight.
    const bool fixed = index.row() < grid_->FixedRows();
    const bool current = index == grid_->currentIndex() && grid_->hasFocus();
    const bool selected = !fixed && !current && (option.state & QStyle::State_Selected);
    // ApplyGeometry adds one pixel to each column and row; that pixel is cut off here and then
    // drawn as the grid line.
    const QRect cell = option.rect.adjusted(0, 0, -kGridLine, -kGridLine);

    painter->save();
    painter->fillRect(cell, fixed      ? palette.color(QPalette::Button)
                            : selected ? palette.color(QPalette::Highlight)
                                       : palette.color(QPalette::Base));
    // Grid lines after the cell.
    const QColor line = fixed ? palette.color(QPalette::Shadow) : palette.color(QPalette::Button);
    painter->setPen(line);
    painter->drawLine(option.rect.right(), option.rect.top(), option.rect.right(), option.rect.bottom());
    painter->drawLine(option.rect.left(), option.rect.bottom(), option.rect.right(), option.rect.bottom());
    // Light top and left edges and dark bottom and right edges give the raised look.
    if (fixed) {  // raised face
      painter->setPen(palette.color(QPalette::Light));
      painter->drawLine(cell.topLeft(), cell.topRight());
      painter->drawLine(cell.topLeft(), cell.bottomLeft());
      painter->setPen(palette.color(QPalette::Dark));
      painter->drawLine(cell.bottomLeft(), cell.bottomRight());
      painter->drawLine(cell.topRight(), cell.bottomRight());
    }
    // Clipping keeps long text out of the neighbouring cells.
    painter->setClipRect(cell);
    painter->setFont(grid_->font());
    painter->setPen(selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text));
    painter->drawText(cell.adjusted(kTextInset, kTextInset, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      index.data().toString());
    if (current) {
      QStyleOptionFocusRect focus;
      focus.rect = cell;
      focus.palette = palette;
      grid_->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, grid_);
    }
    painter->restore();
  }

 private:
  TStringGrid* grid_;
};

}  // namespace

TStringGrid::TStringGrid(QWidget* parent) : QTableWidget(parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setMinimumSectionSize(1);
  setShowGrid(false);
  setEditTriggers(NoEditTriggers);
  setSelectionMode(ContiguousSelection);
  setSelectionBehavior(SelectItems);
  setTabKeyNavigation(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setHorizontalScrollMode(ScrollPerPixel);
  setVerticalScrollMode(ScrollPerPixel);
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setItemDelegate(new CellPainter(this));
  setColumnCount(4);
  setRowCount(2);
  ApplyGeometry();
}

QString TStringGrid::ColWidths() const {
  QStringList parts;
  for (int w : colWidths_) parts << QString::number(w);
  return parts.join(QLatin1Char(' '));
}

void TStringGrid::setColWidths(const QString& widths) {
  colWidths_.clear();
  // A part that is not a number becomes 0 through toInt.
  for (const QString& part : widths.split(QLatin1Char(' '), Qt::SkipEmptyParts)) colWidths_ << part.toInt();
  ApplyGeometry();
}

void TStringGrid::setFixedRows(int rows) {
  fixedRows_ = rows;
  ApplyGeometry();
}

void TStringGrid::setDefaultRowHeight(int height) {
  rowHeight_ = height;
  ApplyGeometry();
}

void TStringGrid::ApplyGeometry() {
  for (int c = 0; c < columnCount(); ++c) {
    // Widths "231 234" on 4 columns give 232, 235, 65 and 65 with the grid line.
    const int w = c < colWidths_.size() ? colWidths_[c] : 64;
    setColumnWidth(c, w + kGridLine);
  }
  for (int r = 0; r < rowCount(); ++r) {
    setRowHeight(r, rowHeight_ + kGridLine);
    for (int c = 0; c < columnCount(); ++c) {
      if (!item(r, c)) setItem(r, c, new QTableWidgetItem());
      item(r, c)->setFlags(r < fixedRows_ ? Qt::ItemIsEnabled : (Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    }
  }
  // The current cell starts on the first data row.
  if (rowCount() > fixedRows_ && columnCount() > 0) setCurrentCell(fixedRows_, 0);
}

QString TStringGrid::Cell(int col, int row) const {
  const QTableWidgetItem* cell = item(row, col);
  return cell ? cell->text() : QString();
}

void TStringGrid::SetCell(int col, int row, const QString& text) {
  // A missing item leaves the cell unset. With 2 fixed rows, only row 1 also feeds the header.
  if (QTableWidgetItem* cell = item(row, col)) cell->setText(text);
  // A heading is also the column's header (hidden), where screen readers
  // find the heading of a cell.
  if (row < fixedRows_ && row == fixedRows_ - 1) {
    if (!horizontalHeaderItem(col)) setHorizontalHeaderItem(col, new QTableWidgetItem());
    horizontalHeaderItem(col)->setText(text);
  }
}

QSize TStringGrid::ContentSize() const {
  int w = 0;
  int h = 0;
  // The widths and heights already include the grid line.
  for (int c = 0; c < columnCount(); ++c) w += columnWidth(c);
  for (int r = 0; r < rowCount(); ++r) h += rowHeight(r);
  return {w, h};
}

QModelIndex TStringGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex next = QTableWidget::moveCursor(action, modifiers);
  // Moving up from row 1 with 1 fixed row would land on row 0, so the cursor stays on row 1 in the
  // same column.
  if (next.isValid() && next.row() < fixedRows_) return model()->index(fixedRows_, next.column());
  return next;
}

void TStringGrid::mousePressEvent(QMouseEvent* event) {
  const QModelIndex at = indexAt(event->position().toPoint());
  if (at.isValid() && at.row() < fixedRows_) {
    // A click on a heading only focuses the grid; the current cell and the selection stay as they
    // were.
    setFocus(Qt::MouseFocusReason);
    return;  // the heading rows take no selection
  }
  QTableWidget::mousePressEvent(event);
}

}  // namespace zk::ui
