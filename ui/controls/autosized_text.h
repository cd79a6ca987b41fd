// Text that sizes itself: once the layout has been read (Loaded), and then
// whenever its text or font changes, it takes the size NeededSize() gives,
// keeping its left and top edges. Opaque, in its parent's colour.
//
// The text is this class's own property: every path that changes it (code,
// the "text" property, a screen reader) goes through setText, so the size
// always follows the text. A screen reader sees a static text whose name is
// the accessible name when one is set, else the text, and whose text is the
// shown text.
#pragma once

#include <QPointer>
#include <QWidget>

namespace zk::ui {

class AutoSizedText : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
  Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)
  Q_PROPERTY(bool wordWrap READ wordWrap WRITE setWordWrap)

 public:
  explicit AutoSizedText(QWidget* parent = nullptr);

  QString text() const { return text_; }
  // Sets the caption and sizes the box to it. Setting the text it holds
  // changes nothing.
  void setText(const QString& text);

  Qt::Alignment alignment() const { return alignment_; }
  void setAlignment(Qt::Alignment alignment);

  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool on);

  // The control this text captions, for the labelled-by relation.
  QWidget* buddy() const { return buddy_; }
  void setBuddy(QWidget* buddy) { buddy_ = buddy; }

  // Sizing starts once the layout has been read, with its final texts and
  // fonts; until then the stored box stands.
  void Loaded();

  // The box as the layout stored it, before the text first sized it: what
  // scaling to the screen starts from, so that a word-wrapped text breaks
  // within its scaled stored width rather than within its 96-dpi text width.
  QRect StoredBox() const { return storedBox_; }

  QSize sizeHint() const override;

  // Takes the size NeededSize() gives now (once loaded).
  void AutoSize();

 signals:
  void textChanged(const QString& text);
  // The box took a new size for its text or font.
  void AutoSized();

 protected:
  virtual QSize NeededSize() const = 0;
  void changeEvent(QEvent* event) override;

 private:
  QString text_;
  Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
  bool wordWrap_ = false;
  bool loaded_ = false;
  QRect storedBox_;
  QPointer<QWidget> buddy_;
};

// Makes screen readers see every AutoSizedText as described above. Call once
// after the application object exists.
void InstallTextAccessibility();

}  // namespace zk::ui
