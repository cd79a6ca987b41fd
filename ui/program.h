// The program from start to exit.
#pragma once

#include <QByteArray>

namespace zk::ui {

class TApplication;

// Decodes the banner (on a second thread), builds the window hidden, scales
// it to the screen and
// runs the loop until the window is closed; returns 0 then. A failure before
// the loop runs shows the last-resort box and returns 1.
int RunProgram(TApplication& app, const QByteArray& bannerJpeg);

// The banner stored with the program.
QByteArray StoredBanner();

}  // namespace zk::ui
