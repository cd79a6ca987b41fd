// Text that sizes itself: once the layout has been read (Loaded), and then
// whenever its text or font changes, it takes the size NeededSize() gives,
// keeping its left and top edges. Opaque, in its parent's colour.
#pragma once

#include <QLabel>

namespace zk::ui {

class AutoSizedText : public QLabel {
  Q_OBJECT

 public:
  explicit AutoSizedText(QWidget* parent = nullptr);

  // Sets the caption and sizes the box to it.
  void setText(const QString& text);

  // Sizing starts once the layout has been read, with its final texts and
  // fonts; until then the stored box stands.
  void Loaded();

 signals:
  // The box took a new size for its text or font.
  void AutoSized();

 protected:
  virtual QSize NeededSize() const = 0;
  void AutoSize();
  void changeEvent(QEvent* event) override;

 private:
  bool loaded_ = false;
};

}  // namespace zk::ui
