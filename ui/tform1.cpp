#include "ui/tform1.h"

#include <QEvent>
#include <QStringList>
#include <QKeySequence>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <limits>
#include <stdexcept>

#include "core/page_calculations.h"
#include "core/pump_sizing.h"
#include "numtext/number_text.h"
#include "ui/classic_look.h"
#include "ui/controls/auto_select.h"

namespace {

// The grid's column headings (plain "C" in "KOLICINA").
const char* const kGridHeadings[4] = {
    "POTREBNA KOLICINA HLORA (g/min)",
    "POTREBNA KOLICINA NaOCl (ml/min)",
    "POTREBNA KOLICINA HLORA (g/h)",
    "POTREBNA KOLICINA NaOCl (l/h)",
};

// How to calculate from the keyboard, as screen readers tell it.
const QString kCalculateHint = QStringLiteral("F9 ili Ctrl+Enter: izračunaj");

constexpr int kChooserPage = 0;
constexpr int kGeneratorPage = 1;
constexpr int kDosingPage = 2;
constexpr int kDataRow = 1;
constexpr int kFrameWatchMs = 20;
constexpr int kFrameWaitMs = 500;

std::string Text(const QString& text) { return text.toStdString(); }
QString Shown(const std::string& text) { return QString::fromStdString(text); }

// Copies a text into a field; a field that already holds it is left alone,
// undo history included.
void CopyText(QLineEdit* to, const QString& text) {
  if (to->text() != text) to->setText(text);
}

}  // namespace

TForm1::TForm1(const QImage& banner, std::function<char()> separator, QWidget* parent)
    : QWidget(parent), separator_(std::move(separator)) {
  setupUi(this);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);  // the client area is the scroll area
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FormScroller);
  zk::ui::ApplyStoredFontsAndColours(this);
  for (auto* text : findChildren<zk::ui::AutoSizedText*>()) text->Loaded();
  Image1->SetPicture(banner);
  CBTipPumpe->SetItemIndex(0);
  // The fields have no length limit (Qt's edits stop at 32767 characters);
  // the pump list's edit is among them.
  for (auto* edit : findChildren<QLineEdit*>()) edit->setMaxLength(std::numeric_limits<int>::max());
  // Every field selects its text when the focus arrives other than by a click.
  for (QLineEdit* edit : std::initializer_list<QLineEdit*>{EProtok_vode, MEZahRez1, MEHlornaPotreba1, EMPotrVode,
                                                           MEZahRez2, MEHlornaPotreba2, MEKaP, LEFrekP, EPotKolHlora1,
                                                           EPotKolNaOCl1, EPotKolHlora2, EPotKolNaOCl2}) {
    zk::ui::AutoSelect::Install(edit);
  }
  announcer_ = new zk::ui::Announcer(this);
  ConnectHandlers();
  NameForAccessibility();
  SetTabOrder();
  PCHKalk->tabBar()->setFocus();  // the tab strip has the focus when the window first becomes active
  move(kStoredFrame.topLeft());
}

// Every handler runs through this wrapper: a failure it throws is handed to
// whoever reports failures and never unwinds through Qt's event loop.
bool TForm1::Run(void (TForm1::*handler)()) {
  try {
    (this->*handler)();
    return true;
  } catch (...) {
    emit HandlerFailed(std::current_exception());
    return false;
  }
}

// Names a screen reader reads; a control with a hint also describes itself
// with it, and an input field ends its description with how to calculate.
// The result boxes carry their value in their name.
void TForm1::NameForAccessibility() {
  const auto name = [](QWidget* w, const char* text) {
    w->setAccessibleName(QString::fromUtf8(text));
    if (!w->toolTip().isEmpty()) w->setAccessibleDescription(w->toolTip());
  };
  name(IzborKalkulacije, "IZBOR");
  name(TSHKalk, "ZEMITRON KALKULATOR");
  name(TSDSKalk, "DS KALKULATOR");
  name(EProtok_vode, "Potrošnja vode, srednja dnevna");
  name(EMPotrVode, "Potrošnja vode, maksimalna časovna");
  for (QWidget* w : {MEZahRez1, MEZahRez2}) name(w, "Zahtevani rezidual hlora (mg/l)");
  for (QWidget* w : {MEHlornaPotreba1, MEHlornaPotreba2}) name(w, "Hlorna potreba (mg/l)");
  for (QWidget* w : {RadioGroup1, RGJM2}) name(w, "Jedinica mere protoka (J/M)");
  for (QWidget* w : {RadioGroup2, RGTipHypo2}) name(w, "TIP HIPOHLORITA");
  for (QWidget* w : {SBIzracunaj, SBDsKalk}) name(w, "Izračunaj");
  name(BBHKalkulator, "ZEMITRON KALKULATOR");
  name(BBDSKalk, "KALKULATOR AUTOMATSKOG DOZ. SISTEMA");
  name(SGRezultat, "Rezultati");
  STZemitron->SetValueLabel(QStringLiteral("Preporučen kapacitet ZEMITRON uređaja"));
  name(CBTipPumpe, "Tip dozirne pumpe");
  Label24->setBuddy(CBTipPumpe);  // its caption, as the labelled-by relation
  name(MEKaP, "Kapacitet pumpe (l/h)");
  name(LEFrekP, "Projektovani stepen iskorišćenja pumpe (%)");
  name(EPotKolHlora1, "Potrebna količina hlora (g/min)");
  name(EPotKolNaOCl1, "Potrebna količina NaOCl (ml/min)");
  name(EPotKolHlora2, "Potrebna količina hlora (g/h)");
  name(EPotKolNaOCl2, "Potrebna količina NaOCl (l/h)");
  STBrPumpi->SetValueLabel(QStringLiteral("Potreban broj parova dozirnih pumpi (radna + rezervna)"));
  STFrekP->SetValueLabel(QStringLiteral("Radna frekvencija dozirnih pumpi"));
  for (QWidget* w : std::initializer_list<QWidget*>{EProtok_vode, MEZahRez1, MEHlornaPotreba1, EMPotrVode, MEZahRez2,
                                                    MEHlornaPotreba2, CBTipPumpe, MEKaP, LEFrekP}) {
    const QString hint = w->accessibleDescription();
    w->setAccessibleDescription(hint.isEmpty() ? kCalculateHint : hint + QStringLiteral(". ") + kCalculateHint);
  }
}

void TForm1::ConnectHandlers() {
  const auto bind = [this](void (TForm1::*handler)()) { return [this, handler] { Run(handler); }; };
  // From the keyboard, F9 and Ctrl+Return press the calculate button of the
  // page shown (the buttons themselves stay out of the tab chain). F9 is the
  // buttons' own shortcut, which screen readers read as the key binding of
  // their press action; a shortcut of a hidden page's button does not fire.
  for (QAbstractButton* button : {static_cast<QAbstractButton*>(SBIzracunaj), static_cast<QAbstractButton*>(SBDsKalk)}) {
    button->setShortcut(QKeySequence(Qt::Key_F9));
    for (QKeyCombination key : {Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter}) {
      auto* shortcut = new QShortcut(QKeySequence(key), button->parentWidget(), nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
      connect(shortcut, &QShortcut::activated, button, [button] {
        if (button->isVisible()) button->animateClick();
      });
    }
  }
  // A calculation that completes tells screen readers its main results,
  // wherever the focus is (the result boxes are named with their values).
  connect(SBIzracunaj, &QAbstractButton::clicked, this, [this] {
    if (Run(&TForm1::SBIzracunajClick)) announcer_->Announce(STZemitron->accessibleName());
  });
  connect(SBDsKalk, &QAbstractButton::clicked, this, [this] {
    if (Run(&TForm1::SBDsKalkClick)) announcer_->Announce(STBrPumpi->accessibleName() + ", " + STFrekP->accessibleName());
  });
  connect(BBHKalkulator, &QAbstractButton::clicked, this, [this] {
    if (Run(&TForm1::BBHKalkulatorClick)) AnnouncePage(false);
  });
  connect(BBDSKalk, &QAbstractButton::clicked, this, [this] {
    if (Run(&TForm1::BBDSKalkClick)) AnnouncePage(false);
  });
  connect(CBTipPumpe, &zk::ui::TComboBox::Changed, this, bind(&TForm1::CBTipPumpeChange));
  connect(PCHKalk, &zk::ui::TPageControl::PageShown, this, [this](int index) {
    if (index == kGeneratorPage) Run(&TForm1::TSHKalkShow);
  });
  connect(PCHKalk, &zk::ui::TPageControl::Changed, this, bind(&TForm1::PCHKalkChange));
  connect(PCHKalk, &zk::ui::TPageControl::Changed, this, [this] { AnnouncePage(true); });
}

// Ctrl+Tab from a field moves the focus into the new page, and a screen
// reader speaks the field; the page's own name is told as well. (On the tab
// strip the reader speaks the tab itself; a page opened by a chooser button
// is told by the field that receives the focus.) The first time a calculator
// page is shown, the announcement ends with how to calculate: the calculate
// buttons are no tab stops, so nothing else would tell.
void TForm1::AnnouncePage(bool changedByUser) {
  const int index = PCHKalk->ActivePageIndex();
  QStringList parts;
  if (changedByUser && !PCHKalk->tabBar()->hasFocus()) parts << PCHKalk->currentWidget()->accessibleName();
  if ((index == kGeneratorPage || index == kDosingPage) && !hintGiven_[index]) {
    hintGiven_[index] = true;
    parts << kCalculateHint;
  }
  if (!parts.isEmpty()) announcer_->Announce(parts.join(QStringLiteral(". ")));
}

void TForm1::SetTabOrder() {
  QList<QWidget*> chain{PCHKalk->tabBar(), BBHKalkulator, BBDSKalk, EProtok_vode};
  auto addGroup = [&chain](zk::ui::TRadioGroup* group) {
    for (QRadioButton* b : group->Buttons()) chain << b;
  };
  addGroup(RadioGroup1);
  chain << SGRezultat;
  addGroup(RadioGroup2);
  chain << MEZahRez1 << MEHlornaPotreba1 << EMPotrVode;
  addGroup(RGJM2);
  chain << MEZahRez2 << MEHlornaPotreba2;
  addGroup(RGTipHypo2);
  chain << CBTipPumpe << MEKaP << LEFrekP << EPotKolHlora1 << EPotKolNaOCl1 << EPotKolHlora2 << EPotKolNaOCl2;
  for (int i = 0; i + 1 < chain.size(); ++i) QWidget::setTabOrder(chain[i], chain[i + 1]);
  for (QWidget* w : {static_cast<QWidget*>(STZemitron), static_cast<QWidget*>(STBrPumpi),
                     static_cast<QWidget*>(STFrekP), static_cast<QWidget*>(FormScroller)}) {
    w->setFocusPolicy(Qt::NoFocus);
  }
}

bool TForm1::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::Show && !framePlaced_) {
    // The window manager tells the frame some moments after the window
    // maps; without a window manager there is none to wait for.
    auto* watch = new QTimer(this);
    watch->setInterval(kFrameWatchMs);
    connect(watch, &QTimer::timeout, this, [this, watch, ticks = 0]() mutable {
      const bool framed = frameGeometry() != geometry();
      if (framed || ++ticks * kFrameWatchMs >= kFrameWaitMs || framePlaced_) {
        watch->deleteLater();
        if (!framePlaced_) PlaceFrame();
        watch->stop();
      }
    });
    watch->start();
  }
  return handled;
}

// Where a window manager draws a frame, the stored size is that of the outer
// frame: once the frame is known, the client area is fitted so that the
// frame stands at the stored place with the stored size.
void TForm1::PlaceFrame() {
  framePlaced_ = true;
  const QRect frame = frameGeometry();
  const QRect client = geometry();
  const int extraWidth = frame.width() - client.width();
  const int extraHeight = frame.height() - client.height();
  if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) return;
  resize(kStoredFrame.width() - extraWidth, kStoredFrame.height() - extraHeight);
  move(kStoredFrame.topLeft());
}

// ---- handlers --------------------------------------------------------------------------------

void TForm1::SBIzracunajClick() {
  zk::GeneratorPageInputs in;
  in.flow = Text(EProtok_vode->text());
  in.residual = Text(MEZahRez1->text());
  in.demand = Text(MEHlornaPotreba1->text());
  in.flowUnit = RadioGroup1->ItemIndex();
  in.grade = RadioGroup2->ItemIndex();
  zk::CalculateGeneratorPage(in, separator_(), [this](zk::PageOutput which, const std::string& text) {
    // Every output has its place; the compiler names one added without it.
    switch (which) {
      case zk::PageOutput::ChlorinePerMinute: SGRezultat->SetCell(0, kDataRow, Shown(text)); return;
      case zk::PageOutput::SolutionPerMinute: SGRezultat->SetCell(1, kDataRow, Shown(text)); return;
      case zk::PageOutput::ChlorinePerHour: SGRezultat->SetCell(2, kDataRow, Shown(text)); return;
      case zk::PageOutput::SolutionPerHour: SGRezultat->SetCell(3, kDataRow, Shown(text)); return;
      case zk::PageOutput::GeneratorClass: STZemitron->setText(Shown(text)); return;
      case zk::PageOutput::PumpCount:
      case zk::PageOutput::WorkingFrequency: break;
    }
    throw std::logic_error("the generator page has no place for this output");
  });
}

void TForm1::TSHKalkShow() {
  for (int col = 0; col < 4; ++col) SGRezultat->SetCell(col, 0, QString::fromUtf8(kGridHeadings[col]));
  for (int col = 0; col < 4; ++col) SGRezultat->SetCell(col, kDataRow, QStringLiteral("0"));
}

void TForm1::BBHKalkulatorClick() { PCHKalk->SetActivePageIndex(kGeneratorPage); }

void TForm1::BBDSKalkClick() { PCHKalk->SetActivePageIndex(kDosingPage); }

void TForm1::CBTipPumpeChange() {
  const QString text = CBTipPumpe->Text();
  MEKaP->setVisible(zk::TextEquals(Text(text), zk::PumpCatalogue[zk::kCustomPumpIndex].text));
}

void TForm1::PCHKalkChange() {
  if (PCHKalk->ActivePageIndex() == kDosingPage) {
    CopyText(MEZahRez2, MEZahRez1->text());
    CopyText(MEHlornaPotreba2, MEHlornaPotreba1->text());
  } else if (PCHKalk->ActivePageIndex() == kGeneratorPage) {
    CopyText(MEZahRez1, MEZahRez2->text());
    CopyText(MEHlornaPotreba1, MEHlornaPotreba2->text());
  }
}

void TForm1::SBDsKalkClick() {
  zk::DosingPageInputs in;
  in.flow = Text(EMPotrVode->text());
  in.residual = Text(MEZahRez2->text());
  in.demand = Text(MEHlornaPotreba2->text());
  in.flowUnit = RGJM2->ItemIndex();
  in.grade = RGTipHypo2->ItemIndex();
  in.pumpIndex = CBTipPumpe->ItemIndex();
  in.customCapacity = Text(MEKaP->text());
  in.efficiency = Text(LEFrekP->text());
  zk::CalculateDosingPage(in, separator_(), [this](zk::PageOutput which, const std::string& text) {
    switch (which) {
      case zk::PageOutput::ChlorinePerMinute: EPotKolHlora1->setText(Shown(text)); return;
      case zk::PageOutput::SolutionPerMinute: EPotKolNaOCl1->setText(Shown(text)); return;
      case zk::PageOutput::ChlorinePerHour: EPotKolHlora2->setText(Shown(text)); return;
      case zk::PageOutput::SolutionPerHour: EPotKolNaOCl2->setText(Shown(text)); return;
      case zk::PageOutput::PumpCount: STBrPumpi->setText(Shown(text)); return;
      case zk::PageOutput::WorkingFrequency: STFrekP->setText(Shown(text)); return;
      case zk::PageOutput::GeneratorClass: break;
    }
    throw std::logic_error("the dosing page has no place for this output");
  });
}
