// A radio group: a frame with its caption in the top edge and one column of
// radio items below it. Items stand 8 pixels from the left edge and 2 short of
// the right; the height below the caption line, less 5 pixels, is shared
// equally among them, the remainder split above the first.
#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QList>
#include <QRadioButton>
#include <QStringList>

namespace zk::ui {

class TRadioGroup : public QGroupBox {
  Q_OBJECT
  Q_PROPERTY(QStringList items READ Items WRITE setItems)
  Q_PROPERTY(int itemIndex READ ItemIndex WRITE setItemIndex)

 public:
  explicit TRadioGroup(QWidget* parent = nullptr);

  QStringList Items() const { return items_; }
  void setItems(const QStringList& items);

  // Index of the selected item, -1 when none is selected.
  int ItemIndex() const;
  void setItemIndex(int index);

  const QList<QRadioButton*>& Buttons() const { return buttons_; }

 signals:
  // The selected item changed, by the user or by code.
  void ItemIndexChanged(int index);

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ArrangeButtons();
  void UpdateTabStops();

  QStringList items_;
  int pendingIndex_ = -1;  // the index stored before the items exist
  QList<QRadioButton*> buttons_;
  QButtonGroup group_;
};

}  // namespace zk::ui
