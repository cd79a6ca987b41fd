// A page control: tabs in one row along the top. It tells a page change by
// the user (tab click, arrow keys on the tab strip, Ctrl+Tab and
// Ctrl+Shift+Tab anywhere inside it, wrapping at both ends) from a change by
// code: both show the new page and report PageShown; only the user's change
// then reports Changed. Choosing the page already shown reports nothing. The
// mouse wheel does not switch pages.
#pragma once

#include <QTabWidget>

namespace zk::ui {

class TPageControl : public QTabWidget {
  Q_OBJECT

 public:
  explicit TPageControl(QWidget* parent = nullptr);

  int ActivePageIndex() const { return currentIndex(); }
  // Shows a page from code: PageShown, no Changed.
  void SetActivePageIndex(int index);

 signals:
  void PageShown(int index);
  void Changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnCurrentChanged(int index);

  bool changingFromCode_ = false;
};

}  // namespace zk::ui
