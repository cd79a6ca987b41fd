#include "ui/hints.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace zk::ui {

namespace {

// QToolTip::hideText() lets the hint fade for a moment; a key press hides it
// at once.
void HideHintNow() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->inherits("QTipLabel") && w->isVisible()) w->hide();
  }
}

}  // namespace

bool HintPolicy::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    if (QToolTip::isVisible()) HideHintNow();
    return QObject::eventFilter(watched, event);
  }
  if (event->type() != QEvent::ToolTip || !watched->isWidgetType()) return QObject::eventFilter(watched, event);
  auto* widget = static_cast<QWidget*>(watched);
  QWidget* owner = widget;
  while (owner && owner->toolTip().isEmpty() && !owner->isWindow()) owner = owner->parentWidget();
  if (!owner || owner->toolTip().isEmpty()) {
    QToolTip::hideText();
    // Nothing was shown: the request is left unaccepted, so that the next
    // hint waits its full delay rather than following at once as after a
    // hint that was shown.
    event->ignore();
    return true;
  }
  const auto* help = static_cast<QHelpEvent*>(event);
  QToolTip::showText(help->globalPos(), owner->toolTip(), widget, QRect(), kHintDisplayMs);
  return true;
}

}  // namespace zk::ui
