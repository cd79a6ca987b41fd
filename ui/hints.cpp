#include "ui/hints.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace zk::ui {

bool HintPolicy::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ToolTip || !watched->isWidgetType()) return QObject::eventFilter(watched, event);
  auto* widget = static_cast<QWidget*>(watched);
  QWidget* owner = widget;
  while (owner && owner->toolTip().isEmpty() && !owner->isWindow()) owner = owner->parentWidget();
  if (!owner || owner->toolTip().isEmpty()) {
    QToolTip::hideText();
    return true;
  }
  const auto* help = static_cast<QHelpEvent*>(event);
  QToolTip::showText(help->globalPos(), owner->toolTip(), widget, QRect(), kHintDisplayMs);
  return true;
}

}  // namespace zk::ui
