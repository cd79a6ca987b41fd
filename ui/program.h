// The program from start to exit.
#pragma once

#include <QByteArray>
#include <QImage>
#include <functional>
#include <future>

namespace zk::ui {

class TApplication;

// The whole program from its entry: creates the application object with
// `programName` as its only argument (the command line is not read), then
// RunProgram. Where the application object cannot be created (no display,
// no platform plugin, any failure) the message goes to standard error and
// the result is 1: no box can be shown without it.
int Main(char* programName);

// Decodes the banner (on a second thread, or on this one when no thread can
// be started), builds the window hidden, scales it to the screen and runs
// the loop until the window is closed; returns 0 then. A failure before the
// loop runs shows the last-resort box and returns 1.
int RunProgram(TApplication& app, const QByteArray& bannerJpeg);

// Starts decoding `jpeg` with `start` (by default on a thread of its own);
// where `start` cannot start a thread (std::system_error), the decoding is
// deferred to the first get() on the calling thread.
using DecodeStarter = std::function<std::future<QImage>(const QByteArray&)>;
std::future<QImage> StartDecoding(const QByteArray& jpeg, const DecodeStarter& start);

// The banner stored with the program.
QByteArray StoredBanner();

}  // namespace zk::ui
