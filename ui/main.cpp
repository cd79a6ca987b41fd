// ZEMITRON KALKULATOR: start, run, exit.
#include <QtGlobal>

#include "ui/program.h"
#include "ui/tapplication.h"

int main(int argc, char* argv[]) {
  // The window scales itself to the screen's pixels per inch, keeping its
  // outer frame; Qt's own scaling would enlarge the frame too.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  zk::ui::TApplication app(argc, argv);
  return zk::ui::RunProgram(app, zk::ui::StoredBanner());
}
