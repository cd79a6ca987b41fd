/*
 * Paints a bevel, sunken while pressed and raised otherwise, then the glyph and caption through
 * DrawGlyphAndCaption. setGlyph loads the image once and keeps it in glyph_ for painting.
 */
#include "ui/controls/tspeedbutton.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include "ui/controls/glyph.h"
#include "ui/controls/tbitbtn.h"

namespace zk::ui {

TSpeedButton::TSpeedButton(QWidget* parent) : QAbstractButton(parent) { setFocusPolicy(Qt::NoFocus); }

void TSpeedButton::setGlyph(const QString& path) {
  glyphPath_ = path;
  glyph_ = LoadGlyphImage(path, 2, 0);
  update();
}

void TSpeedButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionButton option;
  option.initFrom(this);
  option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
  style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
  painter.setFont(font());
  DrawGlyphAndCaption(painter, rect(), glyph_, text(), isDown(), 4);
}

}  // namespace zk::ui
