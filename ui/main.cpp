// ZEMITRON KALKULATOR: start, run, exit.
#include <QtGlobal>

#include "ui/program.h"

int main(int argc, char* argv[]) {
  // The window scales itself to the screen's pixels per inch, keeping its
  // outer frame; Qt's own scaling would enlarge the frame too.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  // The program takes no arguments: Qt sees only the program's name.
  return zk::ui::Main(argc > 0 ? argv[0] : nullptr);
}
