#include "ui/tapplication.h"

#include <QIcon>
#include <QLocale>

#include "numtext/number_text.h"
#include "ui/application_title.h"
#include "ui/classic_look.h"
#include "ui/controls/accessible_combo.h"
#include "ui/controls/accessible_edit.h"
#include "ui/controls/announcer.h"
#include "ui/controls/autosized_text.h"
#include "ui/report_failure.h"

namespace zk::ui {

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv), decimalPoint_([] { return QLocale::system().decimalPoint(); }) {
  title_ = ApplicationTitleFromPath(applicationFilePath());
  setApplicationName(title_);
  setApplicationDisplayName(QString());
  setDesktopFileName(QStringLiteral("zemitron-kalkulator"));
  InitArtwork();
  setWindowIcon(QIcon(QStringLiteral(":/artwork/mainicon.bmp")));
  ApplyClassicLook(*this);
  installEventFilter(&hints_);
  InstallComboAccessibility();
  InstallEditAccessibility();
  InstallWindowAccessibility();
  InstallAnnouncerAccessibility();
  InstallTextAccessibility();
  ReadSeparator();
}

void TApplication::SetDecimalPointSource(std::function<QString()> source) {
  decimalPoint_ = std::move(source);
  ReadSeparator();
}

void TApplication::ReadSeparator() { separator_ = SeparatorFromSetting(decimalPoint_().toStdString()); }

void TApplication::Report(const std::exception_ptr& failure) { ReportFailure(owner_, title_, failure); }

bool TApplication::event(QEvent* event) {
  // Changed regional settings apply to the conversions made from now on.
  if (event->type() == QEvent::LocaleChange) ReadSeparator();
  return QApplication::event(event);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  // The safety net: handlers report their own failures; anything else that
  // escapes an event is reported here rather than unwinding the event loop.
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ++escaped_;
    Report(std::current_exception());
    return true;
  }
}

}  // namespace zk::ui
