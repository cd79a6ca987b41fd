#include "ui/report_failure.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "core/calculations.h"
#include "numtext/failures.h"

namespace zk::ui {

namespace {

// While a box is open the program's other windows take no input, yet a
// window manager may still activate one of them when it is clicked, and the
// box would lose the keyboard. Any window of the program that becomes active
// hands the activation back to the box.
class KeepBoxInFront : public QObject {
 public:
  explicit KeepBoxInFront(QWidget* box) : box_(box) { qApp->installEventFilter(this); }
  ~KeepBoxInFront() override { qApp->removeEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowActivate && box_ && box_->isVisible()) {
      auto* window = qobject_cast<QWidget*>(watched);
      if (window && window->isWindow() && window != box_) {
        QTimer::singleShot(0, box_, [box = box_] {
          box->raise();
          box->activateWindow();
        });
      }
    }
    return false;
  }

 private:
  QPointer<QWidget> box_;
};

QString WithFullStop(const QString& message) {
  return QString::fromStdString(WithClosingFullStop(message.toStdString()));
}

void ShowBox(QWidget* owner, const QString& title, const QString& text, Qt::WindowModality modality,
             const QString& description = {}) {
  // An empty caption would be replaced by the executable's name on the way
  // to the window system; a single blank shows as the empty caption it is.
  QMessageBox box(QMessageBox::Critical, title.isEmpty() ? QStringLiteral(" ") : title, text, QMessageBox::Ok, owner);
  box.setTextFormat(Qt::PlainText);  // field texts are shown as typed, never as markup
  box.setWindowModality(modality);
  box.setObjectName(QStringLiteral("FailureBox"));
  if (!description.isEmpty()) {
    box.setAccessibleDescription(description);
    // What a screen reader speaks with the focus, the button, says it too.
    if (QAbstractButton* ok = box.button(QMessageBox::Ok)) ok->setAccessibleDescription(description);
  }
  KeepBoxInFront keep(&box);
  box.exec();
}

}  // namespace

FailureText DescribeFailure(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const EAbort& e) {
    return {QString::fromUtf8(e.ClassName()), QString::fromStdString(e.Message()), true, {}};
  } catch (const Exception& e) {
    const std::string_view label = FieldLabel(e.Field());
    return {QString::fromUtf8(e.ClassName()), QString::fromStdString(e.Message()), false,
            QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()))};
  } catch (const std::exception& e) {
    return {QStringLiteral("Exception"), QString::fromLocal8Bit(e.what()), false, {}};
  } catch (...) {
    return {QStringLiteral("Exception"), QString(), false, {}};
  }
}

void ReportFailure(QWidget* owner, const QString& title, const std::exception_ptr& failure) {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  const FailureText text = DescribeFailure(failure);
  if (text.silent) return;
  const QPointer<QWidget> active = QApplication::activeWindow();
  const QPointer<QWidget> focus = QApplication::focusWidget();
  ShowBox(owner, title, WithFullStop(text.message), Qt::WindowModal,
          text.field.isEmpty() ? QString() : QStringLiteral("Greška u polju: ") + text.field);
  if (active) active->activateWindow();
  if (focus) focus->setFocus(Qt::ActiveWindowFocusReason);
}

QString LastResortText(const FailureText& failure, const QString& module) {
  return QStringLiteral("Exception %1 in module %2.\n%3").arg(failure.kind, module, WithFullStop(failure.message));
}

void ShowLastResortBox(const std::exception_ptr& failure, const QString& module) {
  ShowBox(nullptr, QStringLiteral("Application Error"), LastResortText(DescribeFailure(failure), module),
          Qt::ApplicationModal);
}

}  // namespace zk::ui
