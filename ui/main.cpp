// ZEMITRON KALKULATOR: the window.
#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QMessageBox>

#include "numtext/failures.h"
#include "numtext/number_text.h"
#include "ui/classic_look.h"
#include "ui/jpeg_decoder.h"
#include "ui/tform1.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  zk::ui::InitArtwork();
  zk::ui::ApplyClassicLook(app);
  char separator = zk::SeparatorFromSetting(QLocale::system().decimalPoint().toStdString());
  QFile bannerFile(QStringLiteral(":/artwork/banner.jpg"));
  bannerFile.open(QIODevice::ReadOnly);
  TForm1 form(zk::ui::DecodeJpeg(bannerFile.readAll()), [&separator] { return separator; });
  QObject::connect(&form, &TForm1::HandlerFailed, &form, [&form](const std::exception_ptr& failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const zk::Exception& e) {
      QMessageBox::critical(&form, QApplication::applicationName(),
                            QString::fromStdString(zk::WithClosingFullStop(e.Message())));
    }
  });
  form.show();
  return app.exec();
}
