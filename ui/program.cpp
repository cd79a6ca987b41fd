#include "ui/program.h"

#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <system_error>

#include "ui/icon_name.h"
#include "ui/jpeg_decoder.h"
#include "ui/report_failure.h"
#include "ui/scaling.h"
#include "ui/tapplication.h"
#include "ui/tform1.h"

namespace zk::ui {

QByteArray StoredBanner() {
  QFile file(QStringLiteral(":/artwork/banner.jpg"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

namespace {

// Qt ends a start-up it cannot complete (no display, no platform plugin)
// with a fatal message and an abort. While the application object is being
// created, the message goes to standard error and the program exits with 1.
QtMessageHandler previousHandler = nullptr;

void ExitOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (previousHandler) previousHandler(type, context, message);
  if (type == QtFatalMsg) {
    std::fflush(stderr);
    std::_Exit(1);
  }
}

}  // namespace

int Main(char* programName) {
  static char fallbackName[] = "zemitron-kalkulator";
  // Qt keeps these for the application object's lifetime.
  int qtArgc = 1;
  char* qtArgv[] = {programName ? programName : fallbackName, nullptr};
  std::unique_ptr<TApplication> app;
  previousHandler = qInstallMessageHandler(ExitOnFatal);
  try {
    app = std::make_unique<TApplication>(qtArgc, qtArgv);
  } catch (...) {
    qInstallMessageHandler(previousHandler);
    const FailureText failure = DescribeFailure(std::current_exception());
    std::fprintf(stderr, "%s\n", qPrintable(LastResortText(failure, QString::fromLocal8Bit(qtArgv[0]))));
    return 1;
  }
  qInstallMessageHandler(previousHandler);
  return RunProgram(*app, StoredBanner());
}

std::future<QImage> StartDecoding(const QByteArray& jpeg, const DecodeStarter& start) {
  try {
    return start(jpeg);
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, DecodeJpeg, jpeg);
  }
}

int RunProgram(TApplication& app, const QByteArray& bannerJpeg) {
  std::unique_ptr<TForm1> form;
  // The banner is decoded on a second thread while the window is built; a
  // picture that cannot be decoded still fails before the loop runs.
  std::future<QImage> banner = StartDecoding(
      bannerJpeg, [](const QByteArray& jpeg) { return std::async(std::launch::async, DecodeJpeg, jpeg); });
  try {
    form = std::make_unique<TForm1>(QImage(), [&app] { return app.DecimalSeparator(); });
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      ScaleToScreen(*form, qRound(screen->logicalDotsPerInch()));
    }
    form->Image1->SetPicture(banner.get());
  } catch (...) {
    if (banner.valid()) banner.wait();
    ShowLastResortBox(std::current_exception(), QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    return 1;
  }
  // Panels label a minimised window by its icon name: the program's title.
  SetIconName(*form, app.Title());
  app.SetFailureOwner(form.get());
  QObject::connect(form.get(), &TForm1::HandlerFailed, &app, &TApplication::Report);
  form->show();
  return app.exec();
}

}  // namespace zk::ui
