/*
 * Distinguishes page changes made by code from those made by the user. currentChanged always emits
 * PageShown, and it emits Changed unless changingFromCode_ is set. A filter on the tab bar and on
 * the whole application drops wheel events on the tab bar and turns Ctrl+Tab inside the control
 * into page cycling.
 */
#include "ui/controls/tpagecontrol.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTabBar>

namespace zk::ui {

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) {
  tabBar()->setFocusPolicy(Qt::StrongFocus);
  tabBar()->installEventFilter(this);
  tabBar()->setUsesScrollButtons(false);
  tabBar()->setExpanding(false);
  tabBar()->setDrawBase(true);
  connect(this, &QTabWidget::currentChanged, this, &TPageControl::OnCurrentChanged);
  qApp->installEventFilter(this);
}

void TPageControl::SetActivePageIndex(int index) {
  // setCurrentIndex emits currentChanged synchronously, so the flag is still set while the slot
  // runs.
  changingFromCode_ = true;
  setCurrentIndex(index);
  changingFromCode_ = false;
}

void TPageControl::OnCurrentChanged(int index) {
  emit PageShown(index);
  if (!changingFromCode_) emit Changed();
}

bool TPageControl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tabBar() && event->type() == QEvent::Wheel) return true;
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool ctrlTab =
        (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && (key->modifiers() & Qt::ControlModifier);
    auto* target = qobject_cast<QWidget*>(watched);
    // Ctrl+Tab is acted on only when it is delivered to the focused widget, and only if that
    // widget lies inside this control.
    if (ctrlTab && target && target == QApplication::focusWidget() && isAncestorOf(target) && count() > 0) {
      const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
      // With 3 pages and page 0 shown, going back gives (0 + 2) % 3 = 2.
      setCurrentIndex((currentIndex() + (back ? count() - 1 : 1)) % count());
      return true;
    }
  }
  return QTabWidget::eventFilter(watched, event);
}

}  // namespace zk::ui
