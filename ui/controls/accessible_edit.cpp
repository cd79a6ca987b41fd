/*
 * Supplies accessible interfaces for every QLineEdit and for the top-level TForm1 window.
 * AccessibleEdit reads the displayed text for its value and text interface, and offers editing
 * only while the edit is not read-only. It computes character boxes from the caret rectangle and
 * font metrics. AccessibleFrame names the window by its title. Each factory returns null for
 * objects it does not handle.
 */
#include "ui/controls/accessible_edit.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>

namespace zk::ui {

namespace {

class AccessibleEdit : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
 public:
  explicit AccessibleEdit(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

  QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }

  // Read-only is checked on every request, so toggling it changes what readers get without a new
  // interface.
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface && !Edit()->isReadOnly())
      return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = !Edit()->isReadOnly();
    s.readOnly = Edit()->isReadOnly();
    s.selectableText = true;
    return s;
  }

  QString text(QAccessible::Text t) const override {
    // displayText() holds the mask characters in password mode, so a masked edit reports the mask,
    // not its content.
    if (t == QAccessible::Value) return Shown();
    return QAccessibleWidget::text(t);
  }

  void setText(QAccessible::Text t, const QString& text) override {
    if (t != QAccessible::Value || Edit()->isReadOnly()) return;
    Edit()->setText(text);
  }

  // The text interface.
  QString Shown() const { return Edit()->displayText(); }
  // QLineEdit has one selection, so only index 0 reports one; otherwise 0..0. Selecting "abc" from
  // position 2 gives 2..5.
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || !Edit()->hasSelectedText()) return;
    *start = Edit()->selectionStart();
    *end = *start + static_cast<int>(Edit()->selectedText().size());
  }
  int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int) override { Edit()->deselect(); }
  // Converts start/end into QLineEdit's start/length form; the index is ignored.
  void setSelection(int, int start, int end) override { Edit()->setSelection(start, end - start); }
  int cursorPosition() const override { return Edit()->cursorPosition(); }
  void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
  QString text(int start, int end) const override { return Shown().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(Shown().size()); }
  QRect characterRect(int offset) const override {
    // The box of the character at `offset`, one line high, in screen
    // coordinates: measured from the caret's box by the advance of the text
    // between caret and character (one line, left to right). The caret is
    // not moved: a reader asking must not move it.
    QLineEdit* edit = Edit();
    const QString shown = Shown();
    // Any offset in an empty edit, or out of range, gives an empty rectangle.
    if (offset < 0 || offset >= shown.size()) return {};
    const QFontMetrics metrics(edit->font());
    const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // Where the text begins: with the caret centred at x 40 and 30 pixels of text before the
    // cursor, the text starts at 10. Offset 2 with 12 pixels before it then yields left 22.
    const int caretX = caret.center().x() - metrics.horizontalAdvance(shown.left(edit->cursorPosition()));
    const int left = caretX + metrics.horizontalAdvance(shown.left(offset));
    const int width = metrics.horizontalAdvance(shown.mid(offset, 1));
    // Top and height come from the caret, so the box is one line high; the local point is mapped
    // to screen coordinates.
    return QRect(edit->mapToGlobal(QPoint(left, caret.top())), QSize(width, caret.height()));
  }
  int offsetAtPoint(const QPoint& point) const override {
    // The screen point is mapped into the edit, then to the nearest cursor position.
    return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
  }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* start, int* end) const override {
    // One run of attributes over the whole text: a reader that builds the
    // line from runs gets all of it.
    const int count = characterCount();
    // offset may equal count, the position after the last character.
    if (offset < 0 || offset > count) {
      *start = *end = -1;
      return {};
    }
    *start = 0;
    *end = count;
    return {};
  }

  // The editable text interface: a screen reader edits as the user types.
  void deleteText(int start, int end) override { replaceText(start, end, QString()); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  // Works on text(), not displayText(). setText replaces the whole value, which clears the
  // selection and undo history and moves the cursor to the end.
  void replaceText(int start, int end, const QString& text) override {
    QString value = Edit()->text();
    value.replace(start, end - start, text);
    Edit()->setText(value);
  }
};

class AccessibleFrame : public QAccessibleWidget {
 public:
  explicit AccessibleFrame(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}
  QString text(QAccessible::Text t) const override {
    // The title is read at each request, so title changes show up at once.
    if (t == QAccessible::Name) return widget()->windowTitle();
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* EditFactory(const QString&, QObject* object) {
  if (auto* edit = qobject_cast<QLineEdit*>(object)) return new AccessibleEdit(edit);
  return nullptr;
}

QAccessibleInterface* WindowFactory(const QString& className, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  // Only top-level widgets whose class name is TForm1 match; other widgets fall through to other
  // factories.
  if (widget && widget->isWindow() && className == QLatin1String("TForm1")) return new AccessibleFrame(widget);
  return nullptr;
}

}  // namespace

// Once installed, this also covers the line edit that AccessibleCombo reports as its first child,
// since any QLineEdit matches.
void InstallEditAccessibility() { QAccessible::installFactory(EditFactory); }

void InstallWindowAccessibility() { QAccessible::installFactory(WindowFactory); }

}  // namespace zk::ui
