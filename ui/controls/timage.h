// A picture box: the picture drawn at the top-left corner of the box,
// unscaled when it fits, shrunk keeping its proportions when it does not,
// never enlarged.
#pragma once

#include <QImage>
#include <QWidget>

namespace zk::ui {

// The drawn size of a w x h picture in a cw x ch box by the proportional rule.
//   ProportionalSize({568, 310}, {569, 313}) == {568, 310}
//   ProportionalSize({1000, 500}, {569, 313}) == {569, 284}
QSize ProportionalSize(QSize picture, QSize box);

class TImage : public QWidget {
  Q_OBJECT

 public:
  explicit TImage(QWidget* parent = nullptr);

  const QImage& Picture() const { return picture_; }
  void SetPicture(const QImage& picture);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};

}  // namespace zk::ui
