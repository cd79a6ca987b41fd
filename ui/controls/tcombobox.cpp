#include "ui/controls/tcombobox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTimer>

#include "ui/controls/text_metrics.h"

namespace zk::ui {

namespace {

// The list's entries are one line of the box's font high (16 for Arial -13),
// as the classic list draws them; Qt's own are a pixel less.
class LineHighEntries : public QStyledItemDelegate {
 public:
  explicit LineHighEntries(QComboBox* box) : QStyledItemDelegate(box), box_(box) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), LineHeight(box_->font())};
  }

 private:
  QComboBox* box_;
};

}  // namespace

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {
  setItemDelegate(new LineHighEntries(this));
  setEditable(true);
  setInsertPolicy(NoInsert);
  setCompleter(nullptr);
  setMaxVisibleItems(8);
  setDuplicatesEnabled(true);
  // An entry chosen from the list: `activated` for the mouse and the keys;
  // a change of the current entry alone for a screen reader or another
  // assistive client choosing it. Either reports one change.
  connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (completing_ || index < 0) return;
    itemIndex_ = index;
    reported_ = index;
    QTimer::singleShot(0, this, [this] { reported_ = -2; });
    emit Changed();
  });
  connect(this, &QComboBox::activated, this, [this](int index) {
    if (reported_ == index) return;
    itemIndex_ = index;
    emit Changed();
  });
  connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
    if (completing_) return;
    itemIndex_ = -1;
    emit Changed();
  });
}

void TComboBox::SetItemIndex(int index) {
  itemIndex_ = index;
  const QSignalBlocker block(this);
  setCurrentIndex(index);
  if (index < 0) setEditText(QString());
}

bool TComboBox::AutoComplete(const QString& typed) {
  for (int i = 0; i < count(); ++i) {
    const QString entry = itemText(i);
    if (!entry.startsWith(typed, Qt::CaseInsensitive)) continue;
    const int previous = itemIndex_;
    completing_ = true;
    {
      const QSignalBlocker block(this);
      setCurrentIndex(i);
    }
    lineEdit()->setText(typed + entry.mid(typed.size()));
    lineEdit()->setSelection(static_cast<int>(typed.size()), static_cast<int>(entry.size() - typed.size()));
    completing_ = false;
    itemIndex_ = i;
    if (i != previous) emit Changed();
    return true;
  }
  return false;
}

void TComboBox::keyPressEvent(QKeyEvent* event) {
  const QString character = event->text();
  const bool printable = character.size() == 1 && character.at(0).isPrint() &&
                         !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  if (printable) {
    QLineEdit* edit = lineEdit();
    const QString before = edit->hasSelectedText() ? edit->text().left(edit->selectionStart()) : edit->text();
    if (AutoComplete(before + character)) {
      event->accept();
      return;
    }
  }
  QComboBox::keyPressEvent(event);
}

}  // namespace zk::ui
