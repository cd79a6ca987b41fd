// The application object: its title and icon, the decimal separator of the
// user's regional settings, hint timing, and the one catch point for failures
// that escape a handler or an event.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "ui/hints.h"

namespace zk::ui {

class TApplication : public QApplication {
  Q_OBJECT

 public:
  // Derives the title from the executable's name, sets the program icon,
  // switches hints on and reads the decimal separator.
  TApplication(int& argc, char** argv);

  const QString& Title() const { return title_; }

  // The decimal separator for conversions made now.
  char DecimalSeparator() const { return separator_; }
  // Where the separator setting is read from; the regional settings unless a
  // test says otherwise. Reads it at once.
  void SetDecimalPointSource(std::function<QString()> source);

  // The window that owns the error boxes.
  void SetFailureOwner(QWidget* owner) { owner_ = owner; }
  void Report(const std::exception_ptr& failure);

  bool notify(QObject* receiver, QEvent* event) override;

  // How many failures escaped an event rather than a handler's own wrapper.
  int EscapedFailures() const { return escaped_; }

 protected:
  bool event(QEvent* event) override;

 private:
  void ReadSeparator();

  QString title_;
  char separator_ = '.';
  std::function<QString()> decimalPoint_;
  QPointer<QWidget> owner_;
  HintPolicy hints_;
  int escaped_ = 0;
};

}  // namespace zk::ui
