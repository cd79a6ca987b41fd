/*
 * Builds one radio button per item inside an exclusive QButtonGroup, whose ids are the item
 * indices. ItemIndex reads checkedId, or pendingIndex_ while there are no buttons. setItems
 * rebuilds the buttons and keeps the selection. ArrangeButtons lays them out again on every resize
 * and font change.
 */
#include "ui/controls/tradiogroup.h"

#include <QEvent>

#include "ui/controls/text_metrics.h"

namespace zk::ui {

namespace {
constexpr int kLeft = 8;
constexpr int kRightShort = 2;
constexpr int kBottomReserve = 5;
}  // namespace

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent) {
  group_.setExclusive(true);
  // idToggled fires both for the button unchecked and for the one checked. Only the checked one
  // emits.
  connect(&group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    UpdateTabStops();
    if (checked) emit ItemIndexChanged(id);
  });
}

void TRadioGroup::setItems(const QStringList& items) {
  // The old selection is carried over to the new buttons; an index outside the new list leaves
  // none checked.
  const int keep = buttons_.isEmpty() ? pendingIndex_ : ItemIndex();
  qDeleteAll(buttons_);
  buttons_.clear();
  items_ = items;
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    button->setFocusPolicy(Qt::StrongFocus);
    group_.addButton(button, i);
    buttons_.append(button);
    button->show();
  }
  if (keep >= 0 && keep < buttons_.size()) buttons_[keep]->setChecked(true);
  UpdateTabStops();
  ArrangeButtons();
}

int TRadioGroup::ItemIndex() const { return buttons_.isEmpty() ? pendingIndex_ : group_.checkedId(); }

void TRadioGroup::setItemIndex(int index) {
  pendingIndex_ = index;
  if (index >= 0 && index < buttons_.size()) {
    buttons_[index]->setChecked(true);
  } else if (QAbstractButton* checked = group_.checkedButton()) {
    // An exclusive group refuses to uncheck its last checked button, so exclusivity is lifted for
    // that step.
    group_.setExclusive(false);
    checked->setChecked(false);
    group_.setExclusive(true);
  }
}

// Only the selected item is a tab stop; the others take the focus by mouse
// or arrow keys.
void TRadioGroup::UpdateTabStops() {
  for (QRadioButton* button : buttons_) {
    button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

void TRadioGroup::ArrangeButtons() {
  const int count = static_cast<int>(buttons_.size());
  if (count == 0) return;
  const int caption = LineHeight(font());
  // Height 100, caption 16, 3 items: 79 / 3 gives 26 each, and top is 17 + (79 % 3) / 2 = 17.
  const int itemHeight = (height() - caption - kBottomReserve) / count;
  const int top = caption + 1 + ((height() - kBottomReserve - caption) % count) / 2;
  for (int i = 0; i < count; ++i) {
    buttons_[i]->setGeometry(kLeft, top + i * itemHeight, width() - kLeft - kRightShort, itemHeight);
  }
}

void TRadioGroup::changeEvent(QEvent* event) {
  QGroupBox::changeEvent(event);
  if (event->type() == QEvent::FontChange) ArrangeButtons();
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  ArrangeButtons();
}

}  // namespace zk::ui
