/*
 * Keeps a masked line edit at exactly positions_ characters, one per '#' in the mask. setEditMask
 * counts the positions and, when there are any, turns on masked mode and fits the current text.
 * Fit runs on every textChanged and repairs any text, whatever its source. Keys, pastes and
 * input-method commits go through Type, which overwrites one position. Blank turns a range into
 * blanks, and SelectAt keeps the character at the caret selected. focusInEvent records
 * textOnEntry_, which Esc restores.
 */
#include "ui/controls/tmaskedit.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <algorithm>

#include "core/capacity_text.h"

namespace zk::ui {

TMaskEdit::TMaskEdit(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textChanged, this, &TMaskEdit::Fit);
}

void TMaskEdit::setEditMask(const QString& mask) {
  mask_ = mask;
  // Only the part before the first ';' is counted: "!###;1; " gives "!###" and so 3 positions. No
  // '#' leaves positions_ at 0, and Masked() is then false.
  const QString positions = mask.section(QLatin1Char(';'), 0, 0);
  positions_ = static_cast<int>(positions.count(QLatin1Char('#')));
  if (positions_ > 0) {
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
    Fit();
  }
}

// The text fitted to the positions. Runs on every change of the text; a
// text that already fits is left alone (and so is its undo history).
void TMaskEdit::Fit() {
  if (!Masked()) return;
  const QString current = text();
  // With 3 positions, "12345" is cut to "345", and "7" is padded to "  7".
  QString fitted = current.right(positions_);
  fitted = QString(positions_ - fitted.size(), QLatin1Char(' ')) + fitted;
  for (QChar& c : fitted) {
    // Non-ASCII is rejected first, so the cast to char never narrows a wider code point.
    if (c.unicode() >= 0x80 || !IsCapacityCharacter(static_cast<char>(c.unicode()))) c = QLatin1Char(' ');
  }
  if (fitted == current) return;
  // The old text may be longer than the positions, so the caret is clamped to them.
  const int caret = std::min(cursorPosition(), positions_);
  QLineEdit::setText(fitted);  // fits now: the change it signals returns above
  SelectAt(caret);
}

void TMaskEdit::Refuse() {
  QApplication::beep();
  emit Refused();
}

void TMaskEdit::SelectAt(int position) {
  // Inside the positions, one character is selected so it shows as the one to overwrite. At the
  // end, nothing is selected and the caret stands after the last position.
  if (position < positions_) {
    setSelection(position, 1);
  } else {
    deselect();
    setCursorPosition(positions_);
  }
}

void TMaskEdit::Blank(int from, int count) {
  QString t = text();
  for (int i = from; i < from + count && i < positions_; ++i) t[i] = QLatin1Char(' ');
  QLineEdit::setText(t);
}

void TMaskEdit::Type(QChar c) {
  // With 3 positions and the caret at 3, every key is refused.
  const bool accepted = c.unicode() < 0x80 && IsCapacityCharacter(static_cast<char>(c.unicode()));
  int at = hasSelectedText() ? selectionStart() : cursorPosition();
  if (!accepted || at >= positions_) {
    Refuse();
    return;
  }
  // With "123", selecting "12" and typing 5 blanks to "  3" and then writes "5 3".
  if (selectedText().size() > 1) Blank(at, static_cast<int>(selectedText().size()));
  QString t = text();
  t[at] = c;
  QLineEdit::setText(t);
  SelectAt(at + 1);
}

void TMaskEdit::keyPressEvent(QKeyEvent* event) {
  if (!Masked()) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  // Read before any handling, because the steps below change the selection.
  const int at = hasSelectedText() ? selectionStart() : cursorPosition();
  const int selected = static_cast<int>(selectedText().size());
  if (event == QKeySequence::Paste) {
    // Each character is typed in turn, so each one past the last position or not accepted beeps.
    for (QChar c : QApplication::clipboard()->text()) Type(c);
    return;
  }
  if (event == QKeySequence::Cut) {
    // Cut copies the selection, then blanks it rather than removing it, which keeps the length.
    copy();
    Blank(at, selected);
    SelectAt(at);
    return;
  }
  if (event == QKeySequence::Undo || event == QKeySequence::Redo) return;
  switch (event->key()) {
    case Qt::Key_Escape:
      QLineEdit::setText(textOnEntry_);
      SelectAt(0);
      return;
    case Qt::Key_Delete:
      Blank(at, selected > 0 ? selected : 1);
      SelectAt(at);
      return;
    case Qt::Key_Backspace:
      // One selected character is the normal caret state, so Backspace blanks the one before it.
      // Selected at 2, it blanks 1 and selects 1; at 0 it does nothing.
      if (selected > 1) {
        Blank(at, selected);
        SelectAt(at);
      } else if (at > 0) {
        Blank(at - 1, 1);
        SelectAt(at - 1);
      }
      return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
      QLineEdit::keyPressEvent(event);
      // Without Shift, the character the caret lands on is selected again; Shift keeps the
      // extended selection.
      if (!(event->modifiers() & Qt::ShiftModifier)) SelectAt(cursorPosition());
      return;
    default: break;
  }
  const QString typed = event->text();
  // Ctrl and Alt combinations fall through to the base edit.
  if (typed.size() == 1 && typed.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    Type(typed.at(0));
    return;
  }
  QLineEdit::keyPressEvent(event);  // navigation, copy, select all
}

void TMaskEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  textOnEntry_ = text();
  if (Masked() && (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)) selectAll();
}

void TMaskEdit::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  if (Masked() && !hasSelectedText()) SelectAt(cursorPosition());
}

void TMaskEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (!Masked()) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  // Only committed text is used, and accepting the event keeps the base edit from inserting
  // anything.
  for (QChar c : event->commitString()) Type(c);
  event->accept();
}

}  // namespace zk::ui
