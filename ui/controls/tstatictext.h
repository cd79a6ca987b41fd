// A static text: one line, left-aligned, sized to its text plus 4 pixels in
// each direction, keeping its left and top edges; optionally in a sunken border.
#pragma once

#include "ui/controls/autosized_text.h"

namespace zk::ui {

class TStaticText : public AutoSizedText {
  Q_OBJECT
  Q_PROPERTY(bool sunken READ Sunken WRITE setSunken)

 public:
  explicit TStaticText(QWidget* parent = nullptr);

  // Names the text for screen readers by what it shows and its caption,
  // "<label>: <caption>", whichever path later sets the caption, so that a
  // reader's review of the window reads the value where it stands.
  //   SetValueLabel("Preporučen kapacitet ZEMITRON uređaja") with caption
  //   "250 g/h" -> accessible name "Preporučen kapacitet ZEMITRON uređaja: 250 g/h"
  void SetValueLabel(const QString& label);

  bool Sunken() const { return sunken_; }
  void setSunken(bool sunken);

 protected:
  QSize NeededSize() const override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void NameByValue();

  bool sunken_ = false;
  QString valueLabel_;
};

}  // namespace zk::ui
