#include "ui/controls/tlabelededit.h"

#include <QEvent>

namespace zk::ui {

// The caption is a sibling of the edit (it stands outside the edit's box) but
// lives exactly as long as the edit: it moves to the edit's new parent and
// is deleted with the edit.
TLabeledEdit::TLabeledEdit(QWidget* parent) : QLineEdit(parent), label_(new TLabel(parent)) {
  label_->setObjectName(QStringLiteral("EditLabel"));
  label_->setWordWrap(true);
  label_->setLayoutBottom(true);
  label_->setBuddy(this);
  connect(label_, &AutoSizedText::AutoSized, this, &TLabeledEdit::PlaceLabel);
}

TLabeledEdit::~TLabeledEdit() { delete label_.data(); }

bool TLabeledEdit::event(QEvent* event) {
  if (event->type() == QEvent::ParentChange && label_ && label_->parentWidget() != parentWidget()) {
    const bool shown = label_->isVisibleTo(label_->parentWidget());
    label_->setParent(parentWidget());
    label_->setVisible(shown && parentWidget() != nullptr);
    PlaceLabel();
  }
  return QLineEdit::event(event);
}

void TLabeledEdit::setLabelCaption(const QString& caption) {
  label_->setText(caption);
  PlaceLabel();
}

void TLabeledEdit::setLabelWidth(int width) {
  label_->resize(width, label_->height());
  label_->AutoSize();  // wrap again within the new width
  PlaceLabel();
}

void TLabeledEdit::setLabelSpacing(int spacing) {
  spacing_ = spacing;
  PlaceLabel();
}

void TLabeledEdit::PlaceLabel() {
  if (label_) label_->move(x(), y() - label_->height() - spacing_);
}

void TLabeledEdit::moveEvent(QMoveEvent* event) {
  QLineEdit::moveEvent(event);
  PlaceLabel();
}

void TLabeledEdit::showEvent(QShowEvent* event) {
  QLineEdit::showEvent(event);
  if (label_ && label_->parentWidget()) label_->show();
}

void TLabeledEdit::hideEvent(QHideEvent* event) {
  QLineEdit::hideEvent(event);
  if (label_ && !isVisibleTo(parentWidget())) label_->hide();
}

}  // namespace zk::ui
