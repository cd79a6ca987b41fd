/*
 * Works out the shrunk size of a picture and paints the picture from the box's top-left corner.
 * Smooth scaling is used only when ProportionalSize returns a size other than the picture's own.
 */
#include "ui/controls/timage.h"

#include <QPainter>

namespace zk::ui {

QSize ProportionalSize(QSize picture, QSize box) {
  const int w = picture.width();
  const int h = picture.height();
  const int cw = box.width();
  const int ch = box.height();
  if ((w <= cw && h <= ch) || w <= 0 || h <= 0) return picture;
  const double r = static_cast<double>(w) / h;
  int dw = 0;
  int dh = 0;
  // A wide picture fills the box width first and a tall one the height first; if the other side
  // then overflows, that side is used instead. For example, 1000 x 500 in a 569 x 313 box gives
  // 569 x 284.
  if (w > h) {
    dw = cw;
    dh = static_cast<int>(cw / r);
    if (dh > ch) {
      dh = ch;
      dw = static_cast<int>(ch * r);
    }
  } else {
    dh = ch;
    dw = static_cast<int>(ch * r);
    if (dw > cw) {
      dw = cw;
      dh = static_cast<int>(cw / r);
    }
  }
  return {dw, dh};
}

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::SetPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

void TImage::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  const QSize drawn = ProportionalSize(picture_.size(), size());
  if (drawn == picture_.size()) {
    painter.drawImage(0, 0, picture_);
  } else {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), drawn), picture_);
  }
}

}  // namespace zk::ui
