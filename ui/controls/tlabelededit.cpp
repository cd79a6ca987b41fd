#include "ui/controls/tlabelededit.h"

#include <QEvent>

namespace zk::ui {

TLabeledEdit::TLabeledEdit(QWidget* parent) : QLineEdit(parent), label_(new TLabel(parent)) {
  label_->setObjectName(QStringLiteral("EditLabel"));
  label_->setWordWrap(true);
  label_->setLayoutBottom(true);
  label_->setBuddy(this);
  connect(label_, &AutoSizedText::AutoSized, this, &TLabeledEdit::PlaceLabel);
}

void TLabeledEdit::setLabelCaption(const QString& caption) {
  label_->setText(caption);
  PlaceLabel();
}

void TLabeledEdit::setLabelWidth(int width) {
  label_->resize(width, label_->height());
  label_->setText(label_->text());  // wrap again within the new width
  PlaceLabel();
}

void TLabeledEdit::setLabelSpacing(int spacing) {
  spacing_ = spacing;
  PlaceLabel();
}

void TLabeledEdit::PlaceLabel() { label_->move(x(), y() - label_->height() - spacing_); }

void TLabeledEdit::moveEvent(QMoveEvent* event) {
  QLineEdit::moveEvent(event);
  PlaceLabel();
}

void TLabeledEdit::showEvent(QShowEvent* event) {
  QLineEdit::showEvent(event);
  label_->show();
}

void TLabeledEdit::hideEvent(QHideEvent* event) {
  QLineEdit::hideEvent(event);
  if (!isVisibleTo(parentWidget())) label_->hide();
}

}  // namespace zk::ui
