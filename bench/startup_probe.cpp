// Start-up probes: the program (ZK_PROBE_PROGRAM), a bare Qt window of the
// same size, or that window with one line of text (ZK_PROBE_TEXT), each quitting right after its window's first paint. The driver
// (bench/startup.py) times them from process start and reads their peak
// memory.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QLabel>
#include <QWidget>
#include <cstdio>

#ifdef ZK_PROBE_PROGRAM
#include "ui/program.h"
#include "ui/tapplication.h"
#endif

namespace {

class FirstPaint : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The first paint of anything in a window: the window shows.
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
      if (!done_) {
        done_ = true;
        std::puts("painted");
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, [] {
          for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        });
      }
    }
    return false;
  }

 private:
  bool done_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
#ifdef ZK_PROBE_PROGRAM
  zk::ui::TApplication app(argc, argv);
  FirstPaint probe;
  app.installEventFilter(&probe);
  return zk::ui::RunProgram(app, zk::ui::StoredBanner());
#else
  QApplication app(argc, argv);
  FirstPaint probe;
  app.installEventFilter(&probe);
  QWidget window;
  window.setWindowTitle(QStringLiteral("bare"));
  window.setGeometry(298, 194, 967, 552);
#ifdef ZK_PROBE_TEXT
  // The same window with one line of text: what drawing text costs at all.
  QLabel text(QStringLiteral("ZEMITRON KALKULATOR"), &window);
  text.move(16, 16);
#endif
  window.show();
  return app.exec();
#endif
}
