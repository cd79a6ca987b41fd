// A speed button: a raised push-button frame with a centred glyph. It takes
// no keyboard focus and is no tab stop; it works with the mouse only.
#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace zk::ui {

class TSpeedButton : public QAbstractButton {
  Q_OBJECT
  Q_PROPERTY(QString glyph READ Glyph WRITE setGlyph)

 public:
  explicit TSpeedButton(QWidget* parent = nullptr);

  QString Glyph() const { return glyphPath_; }
  void setGlyph(const QString& path);

  QSize sizeHint() const override { return {23, 22}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString glyphPath_;
  QPixmap glyph_;
};

}  // namespace zk::ui
