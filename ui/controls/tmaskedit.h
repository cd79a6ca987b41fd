// An edit with an optional classic edit mask. Without a mask it is a plain
// edit. With a mask of positions such as "!###;1; " (three positions, each a
// digit, a blank, "+" or "-"; missing characters as blanks at the left; blank
// shows an empty position) it keeps exactly one character per position:
// - typing overwrites the character at the caret and moves on, the character
//   at the caret staying selected; typing over a selection of several
//   characters first turns them into blanks; after the last position, or for
//   a character its position does not accept, the key is refused with a beep;
// - Delete and Backspace leave blanks;
// - Esc restores the text the field held when it received the focus;
// - entering the field with Tab selects all positions;
// - a text set by any path (code, a screen reader, a property, undo, a drop)
//   is fitted at once: padded with blanks at the left, or cut to its last
//   positions when longer, and a character no position admits becomes a
//   blank. The field holds its positions on textChanged, so no path around
//   a method of this class can leave it with fewer or more.
#pragma once

#include <QLineEdit>

namespace zk::ui {

class TMaskEdit : public QLineEdit {
  Q_OBJECT
  Q_PROPERTY(QString editMask READ EditMask WRITE setEditMask)

 public:
  explicit TMaskEdit(QWidget* parent = nullptr);

  QString EditMask() const { return mask_; }
  void setEditMask(const QString& mask);

  bool Masked() const { return positions_ > 0; }

 signals:
  // A key was refused (the field also beeps).
  void Refused();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  void Refuse();
  void Type(QChar c);
  void Blank(int from, int count);
  void SelectAt(int position);
  void Fit();

  QString mask_;
  int positions_ = 0;
  QString textOnEntry_;
};

}  // namespace zk::ui
