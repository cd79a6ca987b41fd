/*
 * Gives TComboBox an accessible interface of its own. The factory wraps each TComboBox in an
 * AccessibleCombo, which reports the combo's accessible name and current text and registers
 * currentIndexChanged as a controlling signal. Its line edit and popup view are children 0 and 1.
 * Both the show-menu and press actions open the popup.
 */
#include "ui/controls/accessible_combo.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QLineEdit>

#include "ui/controls/tcombobox.h"

namespace zk::ui {

namespace {

class AccessibleCombo : public QAccessibleWidget {
 public:
  explicit AccessibleCombo(TComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {
    addControllingSignal(QStringLiteral("currentIndexChanged(int)"));
  }

  TComboBox* Combo() const { return static_cast<TComboBox*>(widget()); }

  QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Name: return Combo()->accessibleName();
      case QAccessible::Value: return Combo()->currentText();
      default: return QAccessibleWidget::text(t);
    }
  }

  int childCount() const override { return 2; }

  QAccessibleInterface* child(int index) const override {
    // lineEdit() is null for a non-editable combo.
    if (index == 0) return QAccessible::queryAccessibleInterface(Combo()->lineEdit());
    if (index == 1) return QAccessible::queryAccessibleInterface(Combo()->view());
    return nullptr;
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child && child->object() == Combo()->lineEdit()) return 0;
    if (child && child->object() == Combo()->view()) return 1;
    return -1;
  }

  QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

  void doAction(const QString& action) override {
    if (action == showMenuAction() || action == pressAction()) Combo()->showPopup();
  }
};

// Returning null for any other object leaves it to the other factories and Qt's defaults.
QAccessibleInterface* ComboFactory(const QString&, QObject* object) {
  if (auto* combo = qobject_cast<TComboBox*>(object)) return new AccessibleCombo(combo);
  return nullptr;
}

}  // namespace

void InstallComboAccessibility() { QAccessible::installFactory(ComboFactory); }

}  // namespace zk::ui
