// zemitron-calc: the calculator's calculations for scripts and checks.
#include <QCoreApplication>
#include <QLocale>
#include <iostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "numtext/number_text.h"

// QCoreApplication is created before arguments() is read, so the arguments are taken as Qt decodes
// them. Index 0, the program, is skipped, and the system locale's decimal point becomes the
// default separator.
int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  std::vector<std::string> args;
  const QStringList arguments = QCoreApplication::arguments();
  for (qsizetype i = 1; i < arguments.size(); ++i) args.push_back(arguments[i].toStdString());
  return zk::cli::RunCommandLine(args, std::cin, std::cout, std::cerr,
                                 zk::SeparatorFromSetting(QLocale::system().decimalPoint().toStdString()));
}
