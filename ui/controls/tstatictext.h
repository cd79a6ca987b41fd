// A static text: one line, left-aligned, sized to its text plus 4 pixels in
// each direction, keeping its left and top edges; optionally in a sunken border.
#pragma once

#include "ui/controls/autosized_text.h"

namespace zk::ui {

class TStaticText : public AutoSizedText {
  Q_OBJECT
  Q_PROPERTY(bool sunken READ Sunken WRITE setSunken)

 public:
  // A static text named for a screen reader also describes itself with its
  // caption, whichever path sets the caption.
  explicit TStaticText(QWidget* parent = nullptr);

  bool Sunken() const { return sunken_; }
  void setSunken(bool sunken);

 protected:
  QSize NeededSize() const override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool sunken_ = false;
};

}  // namespace zk::ui
