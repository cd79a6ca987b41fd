// The classic AutoSelect of an edit: a field that receives the keyboard
// focus selects all its text, so that what is typed next replaces it, unless
// the focus comes from a mouse click inside the field, which keeps the caret
// where the click puts it. This holds for every way the focus arrives: Tab,
// a page opened from the keyboard or by Ctrl+Tab, the window activated again,
// the focus handed back after an error box.
#pragma once

#include <QObject>

class QLineEdit;

namespace zk::ui {

class AutoSelect : public QObject {
  Q_OBJECT

 public:
  // Gives `edit` the behaviour for as long as it lives.
  static void Install(QLineEdit* edit);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using QObject::QObject;
};

}  // namespace zk::ui
