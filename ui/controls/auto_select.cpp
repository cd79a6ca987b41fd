#include "ui/controls/auto_select.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace zk::ui {

void AutoSelect::Install(QLineEdit* edit) { edit->installEventFilter(new AutoSelect(edit)); }

bool AutoSelect::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
    // Before the edit's own handling, which keeps a selection it finds.
    static_cast<QLineEdit*>(watched)->selectAll();
  }
  return false;
}

}  // namespace zk::ui
