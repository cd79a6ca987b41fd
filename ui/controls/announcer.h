// Speaks a short text through a screen reader without moving the focus: an
// invisible notification object that shows itself with the text as its
// name, which Orca speaks as it appears. (Qt offers no announcement call.)
#pragma once

#include <QWidget>

namespace zk::ui {

class Announcer : public QWidget {
  Q_OBJECT

 public:
  explicit Announcer(QWidget* parent = nullptr);

  // Shows `text` to screen readers now; an earlier announcement is replaced.
  //   Announce("Preporučen kapacitet ZEMITRON uređaja 500 g/h")
  void Announce(const QString& text);
};

// Makes screen readers see every Announcer as a notification. Call once
// after the application object exists.
void InstallAnnouncerAccessibility();

}  // namespace zk::ui
