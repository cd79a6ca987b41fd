#include "ui/controls/autosized_text.h"

#include <QEvent>

namespace zk::ui {

AutoSizedText::AutoSizedText(QWidget* parent) : QLabel(parent) { setAutoFillBackground(true); }

void AutoSizedText::setText(const QString& text) {
  QLabel::setText(text);
  AutoSize();
}

void AutoSizedText::Loaded() {
  loaded_ = true;
  AutoSize();
}

void AutoSizedText::AutoSize() {
  if (!loaded_) return;
  resize(NeededSize());
  update();
  emit AutoSized();
}

void AutoSizedText::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) AutoSize();
}

}  // namespace zk::ui
