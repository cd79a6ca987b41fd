// An editable drop-down list that keeps the classic selected-entry index and
// change notification:
// - choosing an entry (mouse or arrow keys) selects it and reports a change;
// - a typed character that makes the text the beginning of an entry (first in
//   list order, ignoring case) completes it: the typed characters keep their
//   case, the rest of the entry follows highlighted, the entry is selected,
//   and a change is reported only if the selected entry is a different one;
// - every other change of the text by the user (a character that begins no
//   entry, Backspace, Delete, pasting) reports a change and leaves no entry
//   selected (index -1).
// Changes made by code report nothing.
#pragma once

#include <QComboBox>

namespace zk::ui {

class TComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TComboBox(QWidget* parent = nullptr);

  // Index of the selected entry, -1 when none is.
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);

  QString Text() const { return currentText(); }

 signals:
  void Changed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool AutoComplete(const QString& typed);

  int itemIndex_ = 0;
  bool completing_ = false;
  int reported_ = -2;  // the entry whose choice was just reported
};

}  // namespace zk::ui
