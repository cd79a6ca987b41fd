// The program's title, from the name of its executable.
#pragma once

#include <QString>

namespace zk::ui {

inline constexpr int kTitleLimit = 255;

// The title for the executable at `path`: the path cut to 255 characters,
// what follows its last "/", cut at the first full stop, every character
// after the first in lower case (the first keeps its case).
//   ApplicationTitleFromPath("/opt/ZEMITRON_KALKULATOR_1.EXE") == "Zemitron_kalkulator_1"
//   ApplicationTitleFromPath("/usr/bin/calc.new.exe") == "calc"
//   ApplicationTitleFromPath("/usr/bin/zemitron-kalkulator") == "zemitron-kalkulator"
//   ApplicationTitleFromPath("X.EXE") == "X"
QString ApplicationTitleFromPath(const QString& path);

}  // namespace zk::ui
