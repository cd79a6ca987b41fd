// A push button with a glyph left of its caption, 4 pixels between them, the
// pair centred; pressed, the face is sunken and the content shifted one pixel
// right and down.
#pragma once

#include <QPixmap>
#include <QPushButton>

namespace zk::ui {

class TBitBtn : public QPushButton {
  Q_OBJECT
  Q_PROPERTY(QString glyph READ Glyph WRITE setGlyph)

 public:
  explicit TBitBtn(QWidget* parent = nullptr);

  QString Glyph() const { return glyphPath_; }
  // The resource path of a two-image glyph bitmap.
  void setGlyph(const QString& path);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString glyphPath_;
  QPixmap glyph_;
};

// Draws the glyph and caption of a classic button into `area`: the glyph left
// of the caption with `spacing` pixels between, both centred; shifted by one
// pixel when `down`.
void DrawGlyphAndCaption(QPainter& painter, const QRect& area, const QPixmap& glyph, const QString& caption, bool down,
                         int spacing);

}  // namespace zk::ui
