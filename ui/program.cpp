#include "ui/program.h"

#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <future>
#include <memory>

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

int RunProgram(TApplication& app, const QByteArray& bannerJpeg) {
  std::unique_ptr<TForm1> form;
  // The banner is decoded on a second thread while the window is built; a
  // picture that cannot be decoded still fails before the loop runs.
  auto banner = std::async(std::launch::async, DecodeJpeg, bannerJpeg);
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
  app.SetFailureOwner(form.get());
  QObject::connect(form.get(), &TForm1::HandlerFailed, &app, &TApplication::Report);
  form->show();
  return app.exec();
}

}  // namespace zk::ui
