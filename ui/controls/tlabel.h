// A label that sizes itself to its text, keeping its left and top edges.
// With word wrap on it breaks the text within its current width and takes the
// height of the lines and the width of the longest one. It draws each line
// itself (left or centred, top or bottom of its box), opaque in its parent's
// colour.
#pragma once

#include <QLabel>

namespace zk::ui {

class TLabel : public QLabel {
  Q_OBJECT
  Q_PROPERTY(bool layoutBottom READ LayoutBottom WRITE setLayoutBottom)

 public:
  explicit TLabel(QWidget* parent = nullptr);

  // Sets the caption and sizes the label to it.
  void setText(const QString& text);
  void setWordWrap(bool on);

  bool LayoutBottom() const { return layoutBottom_; }
  void setLayoutBottom(bool bottom);

  // Sizing starts once the layout has been read, with its final texts and
  // fonts; until then the stored box stands.
  void Loaded();

  // The lines as drawn.
  QStringList Lines() const;

 signals:
  // The label took a new size for its text or font.
  void AutoSized();

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void AutoSize();

  bool loaded_ = false;

  bool layoutBottom_ = false;
};

}  // namespace zk::ui
