// A label that sizes itself to its text, keeping its left and top edges.
// With word wrap on it breaks the text within its current width and takes the
// height of the lines and the width of the longest one. It draws each line
// itself (left or centred, top or bottom of its box).
#pragma once

#include "ui/controls/autosized_text.h"

namespace zk::ui {

class TLabel : public AutoSizedText {
  Q_OBJECT
  Q_PROPERTY(bool layoutBottom READ LayoutBottom WRITE setLayoutBottom)

 public:
  using AutoSizedText::AutoSizedText;

  bool LayoutBottom() const { return layoutBottom_; }
  void setLayoutBottom(bool bottom);

  // The lines as drawn.
  QStringList Lines() const;

 protected:
  QSize NeededSize() const override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool layoutBottom_ = false;
};

}  // namespace zk::ui
