/*
 * Implements the self-sizing text base and how screen readers see it. setText, setWordWrap and
 * font changes caught by changeEvent all go through AutoSize, which does nothing until Loaded has
 * recorded the stored box and set loaded_. AutoSize and sizeHint both take their size from the
 * subclass's NeededSize. InstallTextAccessibility installs a factory that gives each AutoSizedText
 * an accessible static text with a name, a labelled-by relation to its buddy and a text interface
 * with a single attribute run.
 */
#include "ui/controls/autosized_text.h"

#include <QAccessibleWidget>
#include <QEvent>

namespace zk::ui {

AutoSizedText::AutoSizedText(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }

void AutoSizedText::setText(const QString& text) {
  // An equal text returns before any resize, repaint, signal or accessibility event, so setting
  // the same text again notifies no one.
  if (text == text_) return;
  text_ = text;
  AutoSize();
  update();
  emit textChanged(text_);
  // The accessible name falls back to the text only when no accessible name is set, so only in
  // that case has the name changed.
  if (accessibleName().isEmpty()) {
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
  }
}

void AutoSizedText::setAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

void AutoSizedText::setWordWrap(bool on) {
  wordWrap_ = on;
  AutoSize();
}

void AutoSizedText::Loaded() {
  // The box is recorded before AutoSize first resizes, so StoredBox keeps the layout's box and not
  // the text-fitted one.
  storedBox_ = geometry();
  loaded_ = true;
  AutoSize();
}

QSize AutoSizedText::sizeHint() const { return NeededSize(); }

void AutoSizedText::AutoSize() {
  // Before Loaded, changes to text, wrap and font leave the stored geometry as it is.
  if (!loaded_) return;
  resize(NeededSize());
  update();
  emit AutoSized();
}

void AutoSizedText::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) AutoSize();
}

namespace {

class AccessibleText : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit AccessibleText(AutoSizedText* text) : QAccessibleWidget(text, QAccessible::StaticText) {}

  AutoSizedText* Text() const { return static_cast<AutoSizedText*>(widget()); }

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return Text()->accessibleName().isEmpty() ? Text()->text() : Text()->accessibleName();
    return QAccessibleWidget::text(t);
  }

  QVector<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    auto found = QAccessibleWidget::relations(match);
    // The buddy is added only when the caller asks for Labelled and the buddy still exists, since
    // QPointer turns null once its widget is deleted.
    if ((match & QAccessible::Labelled) && Text()->buddy()) {
      if (QAccessibleInterface* buddy = QAccessible::queryAccessibleInterface(Text()->buddy()))
        found.append({buddy, QAccessible::Labelled});
    }
    return found;
  }

  // The text interface: the shown text, one run of attributes over all of it.
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override { return Text()->text().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(Text()->text().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  // Every offset reports one run from 0 to the text's length; for the text "40", start is 0 and
  // end is 2.
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }
};

QAccessibleInterface* TextFactory(const QString&, QObject* object) {
  if (auto* text = qobject_cast<AutoSizedText*>(object)) return new AccessibleText(text);
  return nullptr;
}

}  // namespace

void InstallTextAccessibility() { QAccessible::installFactory(TextFactory); }

}  // namespace zk::ui
