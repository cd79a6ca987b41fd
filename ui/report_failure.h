// How failures reach the user.
#pragma once

#include <QString>
#include <exception>

class QWidget;

namespace zk::ui {

// The failure's class name and message: a zk::Exception's own, "Exception"
// and what() for another standard exception, "Exception" and an empty
// message for anything else; and the Serbian label of the input a
// calculation's failure came from.
struct FailureText {
  QString kind;
  QString message;
  bool silent = false;  // EAbort and its descendants show nothing
  QString field;        // "Potrošnja vode", or empty
};
FailureText DescribeFailure(const std::exception_ptr& failure);

// The catch point for failures while the program runs: releases the mouse
// capture, then, unless the failure is of the silent kind, shows a modal
// error box owned by `owner` with caption `title`, the message with the
// closing full-stop rule, one OK button and the error icon. For screen
// readers the box is described by the field the failure came from ("Greška
// u polju: Potrošnja vode"); it looks the same with or without one. Returns
// once the user has dismissed it, with the keyboard focus back where it was.
void ReportFailure(QWidget* owner, const QString& title, const std::exception_ptr& failure);

// The last-resort box for a failure before the program runs: caption
// "Application Error", the failure's kind, the module and the message.
//   kind EJPEG, module "zemitron-kalkulator", message "JPEG error #53" ->
//   "Exception EJPEG in module zemitron-kalkulator.\nJPEG error #53."
QString LastResortText(const FailureText& failure, const QString& module);
void ShowLastResortBox(const std::exception_ptr& failure, const QString& module);

}  // namespace zk::ui
