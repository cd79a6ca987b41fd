// Hint (tooltip) timing: shown after 500 ms of rest over a control, at once
// while another hint is showing, hidden after 2500 ms, on any key, mouse
// button or wheel, and when the pointer leaves the control. A control without
// a hint shows its nearest parent's (the items of a radio group show the
// group's); a control whose hint and parents' hints are empty shows none.
#pragma once

#include <QObject>

namespace zk::ui {

inline constexpr int kHintDelayMs = 500;
inline constexpr int kHintDisplayMs = 2500;

class HintPolicy : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace zk::ui
