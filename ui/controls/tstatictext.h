// A static text: one line, left-aligned, sized to its text plus 4 pixels in
// each direction, keeping its left and top edges; optionally in a sunken border.
#pragma once

#include <QLabel>

namespace zk::ui {

class TStaticText : public QLabel {
  Q_OBJECT
  Q_PROPERTY(bool sunken READ Sunken WRITE setSunken)

 public:
  explicit TStaticText(QWidget* parent = nullptr);

  // Sets the caption and sizes the box to it.
  void setText(const QString& text);

  // Sizing starts once the layout has been read, with its final texts and
  // fonts; until then the stored box stands.
  void Loaded();

  bool Sunken() const { return sunken_; }
  void setSunken(bool sunken);

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void AutoSize();

  bool loaded_ = false;

  bool sunken_ = false;
};

}  // namespace zk::ui
