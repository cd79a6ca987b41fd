#include "ui/controls/announcer.h"

#include <QAccessibleWidget>

namespace zk::ui {

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("qt_announcer"));  // not a control of the layout
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(0, 0, 1, 1);
  hide();
}

void Announcer::Announce(const QString& text) {
  // Hidden and shown again, so that the same text twice is spoken twice.
  hide();
  setAccessibleName(text);
  show();
  lower();
}

namespace {

class AccessibleNotification : public QAccessibleWidget {
 public:
  explicit AccessibleNotification(QWidget* w) : QAccessibleWidget(w, QAccessible::Notification) {}
};

QAccessibleInterface* AnnouncerFactory(const QString&, QObject* object) {
  if (auto* announcer = qobject_cast<Announcer*>(object)) return new AccessibleNotification(announcer);
  return nullptr;
}

}  // namespace

void InstallAnnouncerAccessibility() { QAccessible::installFactory(AnnouncerFactory); }

}  // namespace zk::ui
