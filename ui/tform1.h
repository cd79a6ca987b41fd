// The main window: one page control with the chooser, the generator
// calculator and the dosing-system calculator. Every control is a member under
// its own name (from the form TForm1.ui); the seven handlers below are the
// only code between the controls and the calculations. Handlers throw their
// failures; the application shell reports them.
#pragma once

#include <QImage>
#include <QWidget>

#include "ui/controls/announcer.h"
#include "ui/ui_TForm1.h"

class TForm1 : public QWidget, public Ui::TForm1 {
  Q_OBJECT

 public:
  // Builds the window hidden, with `banner` as the chooser page's picture.
  // `separator` gives the decimal separator for every later conversion.
  TForm1(const QImage& banner, std::function<char()> separator, QWidget* parent = nullptr);

  // The outer frame at the stored place and size once the frame is known.
  static constexpr QRect kStoredFrame{298, 194, 967, 552};

 public slots:
  void SBIzracunajClick();
  void TSHKalkShow();
  void BBHKalkulatorClick();
  void BBDSKalkClick();
  void CBTipPumpeChange();
  void PCHKalkChange();
  void SBDsKalkClick();

 signals:
  // A handler failed; the shell connects its reporting here.
  void HandlerFailed(const std::exception_ptr& failure);

 protected:
  bool event(QEvent* event) override;

 private:
  // Runs a handler; a failure goes to HandlerFailed. True when it completed.
  bool Run(void (TForm1::*handler)());
  void ConnectHandlers();
  void NameForAccessibility();
  void SetTabOrder();
  void PlaceFrame();
  void AnnouncePage(bool changedByUser);

  std::function<char()> separator_;
  bool framePlaced_ = false;
  zk::ui::Announcer* announcer_ = nullptr;  // results for screen readers
  bool hintGiven_[3] = {};                  // per page: how to calculate told
};
