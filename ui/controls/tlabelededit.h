// An edit with its caption label above it: the label's left edge is the
// edit's, its bottom edge lies `labelSpacing` pixels above the edit; the label
// follows the edit when it moves and shows or hides with it.
#pragma once

#include <QLineEdit>
#include <QPointer>

#include "ui/controls/tlabel.h"

namespace zk::ui {

class TLabeledEdit : public QLineEdit {
  Q_OBJECT
  Q_PROPERTY(QString labelCaption READ LabelCaption WRITE setLabelCaption)
  Q_PROPERTY(int labelWidth READ LabelWidth WRITE setLabelWidth)
  Q_PROPERTY(int labelSpacing READ LabelSpacing WRITE setLabelSpacing)

 public:
  explicit TLabeledEdit(QWidget* parent = nullptr);
  ~TLabeledEdit() override;

  TLabel* EditLabel() const { return label_; }

  QString LabelCaption() const { return label_->text(); }
  void setLabelCaption(const QString& caption);
  int LabelWidth() const { return label_->width(); }
  void setLabelWidth(int width);
  int LabelSpacing() const { return spacing_; }
  void setLabelSpacing(int spacing);

 protected:
  bool event(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void PlaceLabel();

  QPointer<TLabel> label_;
  int spacing_ = 3;
};

}  // namespace zk::ui
