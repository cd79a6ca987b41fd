// The real window driven through its controls (offscreen platform).
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QPointer>
#include <functional>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <memory>

#include "numtext/failures.h"
#include "ui/classic_look.h"
#include "ui/controls/announcer.h"
#include "ui/controls/accessible_edit.h"
#include "ui/controls/text_metrics.h"
#include "ui/scaling.h"
#include "ui/tform1.h"

class WindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TForm1> form_;
  char separator_ = ',';
  QStringList failures_;  // "ClassName: message" of each failed handler

  TForm1& F() { return *form_; }
  QString Grid(int col) { return F().SGRezultat->Cell(col, 1); }
  QStringList DosingOutputs() {
    return {F().EPotKolHlora1->text(), F().EPotKolNaOCl1->text(), F().EPotKolHlora2->text(),
            F().EPotKolNaOCl2->text(), F().STBrPumpi->text(),     F().STFrekP->text()};
  }
  void ClickTab(int index) {
    QTabBar* bar = F().PCHKalk->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
  }
  void Calculate(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  void CtrlTab(QWidget* target, bool back = false) {
    QTest::keyClick(target, back ? Qt::Key_Backtab : Qt::Key_Tab,
                    back ? (Qt::ControlModifier | Qt::ShiftModifier) : Qt::ControlModifier);
  }

 private slots:
  void initTestCase() {
    zk::ui::InitArtwork();
    zk::ui::ApplyClassicLook(*qApp);
    zk::ui::InstallEditAccessibility();
    zk::ui::InstallWindowAccessibility();
  }

  void init() {
    separator_ = ',';
    failures_.clear();
    QImage banner(568, 310, QImage::Format_RGB888);
    banner.fill(Qt::lightGray);
    form_ = std::make_unique<TForm1>(banner, [this] { return separator_; });
    connect(form_.get(), &TForm1::HandlerFailed, this, [this](const std::exception_ptr& failure) {
      try {
        std::rethrow_exception(failure);
      } catch (const zk::Exception& e) {
        failures_ << QString::fromUtf8(e.ClassName()) + ": " + QString::fromStdString(e.Message());
      }
    });
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }

  void cleanup() { form_.reset(); }

  // ---- start state and layout facts that can break --------------------------------------------

  void startsOnTheChooserWithDefaults() {
    QCOMPARE(F().PCHKalk->ActivePageIndex(), 0);
    QCOMPARE(F().windowTitle(), QStringLiteral("ZEMITRON KALKULATOR"));
    QVERIFY(!(F().windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(F().MEKaP->isHidden());
    QCOMPARE(F().MEKaP->text(), QStringLiteral(" 65"));
    QCOMPARE(Grid(0), QString());  // the grid stays empty until the page is shown
    QCOMPARE(F().STZemitron->text(), QStringLiteral("250 g/h"));
    QCOMPARE(DosingOutputs(), (QStringList{"0", "0", "0", "0", "1", "96 %"}));
    QCOMPARE(F().CBTipPumpe->ItemIndex(), 0);
    QCOMPARE(F().RadioGroup1->ItemIndex(), 0);
    QCOMPARE(F().RGTipHypo2->ItemIndex(), 1);
  }

  void controlsStandOnTheirPages() {
    QCOMPARE(F().PCHKalk->geometry(), QRect(8, 16, 937, 497));
    QCOMPARE(F().MEZahRez1->parentWidget(), F().GroupBox1);
    QCOMPARE(F().STBrPumpi->parentWidget(), F().Panel4);
    QCOMPARE(F().STFrekP->parentWidget(), F().Panel5);
    QVERIFY(F().TSHKalk->isAncestorOf(F().SGRezultat));
    QVERIFY(F().TSDSKalk->isAncestorOf(F().CBTipPumpe));
    QVERIFY(F().IzborKalkulacije->isAncestorOf(F().Image1));
    QCOMPARE(F().Image1->geometry(), QRect(352, 48, 569, 313));
    QCOMPARE(F().LEFrekP->EditLabel()->parentWidget(), F().TSDSKalk);
    QCOMPARE(F().LEFrekP->EditLabel()->geometry().bottom() + 1 + 3, F().LEFrekP->y());
    QCOMPARE(F().LEFrekP->EditLabel()->Lines().size(), 4);
  }

  void gridGeometry() {
    const zk::ui::TStringGrid* grid = F().SGRezultat;
    QCOMPARE(grid->geometry(), QRect(8, 152, 913, 57));
    QCOMPARE(grid->ColWidths(), QStringLiteral("231 234 224 214"));
    QCOMPARE(grid->ContentSize(), QSize(907, 50));
    QVERIFY(grid->ContentSize().width() <= grid->viewport()->width());
    QVERIFY(grid->ContentSize().height() <= grid->viewport()->height());
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(grid->currentRow(), 1);
    QCOMPARE(grid->currentColumn(), 0);
  }

  void radioItemsStandInOneColumn() {
    const auto tops = [](zk::ui::TRadioGroup* g) {
      QList<QRect> r;
      for (auto* b : g->Buttons()) r << b->geometry();
      return r;
    };
    QCOMPARE(tops(F().RadioGroup1), (QList<QRect>{{8, 17, 71, 17}, {8, 34, 71, 17}, {8, 51, 71, 17}, {8, 68, 71, 17}}));
    QCOMPARE(tops(F().RGTipHypo2), (QList<QRect>{{8, 17, 119, 17}, {8, 34, 119, 17}, {8, 51, 119, 17}}));
  }

  // Scaling to a screen of 120 pixels per inch: every font grows, the
  // inherited ones with their parents; word-wrapped labels keep their line
  // counts because they break within their scaled stored boxes; edits take
  // their font's height; nothing that was apart comes to overlap.
  void scalingKeepsTheLayoutApart_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("textHeight");
    QTest::addColumn<int>("inputPixels");
    QTest::addColumn<int>("captionLines");
    // Point sizes are whole: Arial -13 is 8 pt at 120 dpi, scaled to 10 pt,
    // 17 px. The fonts thus grow a little more than the boxes, and the
    // labelled edit's caption, breaking within its scaled width, takes a
    // fifth line at 120 dpi; it grows upwards from the edit into free space.
    QTest::newRow("96 dpi, as stored") << 96 << 13 << 13 << 4;
    QTest::newRow("120 dpi") << 120 << 16 << 17 << 5;
  }
  void scalingKeepsTheLayoutApart() {
    QFETCH(int, dpi);
    QFETCH(int, textHeight);
    QFETCH(int, inputPixels);
    QFETCH(int, captionLines);
    const QSize outer = F().size();
    QCOMPARE(zk::ui::ScaleToScreen(F(), dpi), textHeight);
    QCOMPARE(F().size(), outer);
    for (QWidget* page : {F().TSHKalk, F().TSDSKalk}) {
      for (QWidget* input : page->findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(input) && !qobject_cast<QComboBox*>(input) && !qobject_cast<QRadioButton*>(input))
          continue;
        if (input->objectName().isEmpty()) continue;  // a combo box's own parts
        QVERIFY2(input->font().pixelSize() == inputPixels,
                 qPrintable(input->objectName() + QStringLiteral(" %1 px").arg(input->font().pixelSize())));
        if (!qobject_cast<QRadioButton*>(input))
          QVERIFY2(input->height() == zk::ui::LineHeight(input->font()) + 8, qPrintable(input->objectName()));
      }
    }
    for (zk::ui::TLabel* label : {F().Label7, F().Label4, F().Label2, F().Label5})
      QVERIFY2(label->Lines().size() == 2, qPrintable(label->objectName() + ": " + label->Lines().join('|')));
    zk::ui::TLabel* caption = F().LEFrekP->EditLabel();
    QCOMPARE(caption->Lines().size(), captionLines);
    QCOMPARE(caption->x(), F().LEFrekP->x());
    QCOMPARE(caption->geometry().bottom() + 1 + 3, F().LEFrekP->y());
    QCOMPARE(caption->height(), captionLines * zk::ui::LineHeight(caption->font()));
    // Siblings that were apart at 96 dpi stay apart.
    for (QWidget* parent : F().findChildren<QWidget*>()) {
      QList<QWidget*> siblings;
      for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && !w->objectName().isEmpty() && !w->objectName().startsWith("qt_") && w->isVisibleTo(parent)) siblings << w;
      }
      for (int i = 0; i < siblings.size(); ++i) {
        for (int j = i + 1; j < siblings.size(); ++j) {
          const QRect a = siblings[i]->geometry(), b = siblings[j]->geometry();
          QVERIFY2(!a.intersects(b) || a.contains(b) || b.contains(a),
                   qPrintable(siblings[i]->objectName() + " overlaps " + siblings[j]->objectName()));
        }
      }
    }
  }

  // A 40 000-character paste is kept whole in every field that takes text,
  // the pump list's edit included.
  void pastedTextHasNoLengthLimit() {
    const QString long_ = QString(40000, QLatin1Char('9'));
    QApplication::clipboard()->setText(long_);
    const QList<QLineEdit*> fields{F().EProtok_vode, F().MEZahRez1, F().MEHlornaPotreba1, F().EMPotrVode,
                                   F().MEZahRez2, F().MEHlornaPotreba2, F().LEFrekP, F().CBTipPumpe->lineEdit()};
    for (QLineEdit* field : fields) {
      field->selectAll();
      QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
      QVERIFY2(field->text() == long_, qPrintable(field->objectName() + QStringLiteral(": %1").arg(field->text().size())));
    }
  }

  // ---- generator page ----------------------------------------------------------------------------------

  void generatorDefaults() {
    F().BBHKalkulatorClick();
    Calculate(F().SBIzracunaj);
    QCOMPARE(failures_, QStringList());
    QCOMPARE((QStringList{Grid(0), Grid(1), Grid(2), Grid(3)}), (QStringList{"2,4", "240", "144", "14,4"}));
    QCOMPARE(F().SGRezultat->Cell(0, 0), QStringLiteral("POTREBNA KOLICINA HLORA (g/min)"));
    QCOMPARE(F().STZemitron->text(), QStringLiteral("250 g/h"));
  }

  void generatorTopClassWidensTheBox() {
    F().BBHKalkulatorClick();
    const QRect before = F().STZemitron->geometry();
    F().EProtok_vode->setText("10000");
    Calculate(F().SBIzracunaj);
    QCOMPARE(F().STZemitron->text(), QStringLiteral("preko 8000 g/h"));
    const QRect after = F().STZemitron->geometry();
    QCOMPARE(after.topLeft(), QPoint(400, 320));
    QVERIFY(after.width() > 3 * before.width() / 2);
    QCOMPARE(after.height(), before.height());
  }

  void generatorFailureWritesNothing() {
    F().BBHKalkulatorClick();
    F().MEZahRez1->setText("abc");
    Calculate(F().SBIzracunaj);
    QCOMPARE(failures_, QStringList{"EConvertError: 'abc' is not a valid floating point value"});
    QCOMPARE(Grid(0), QStringLiteral("0"));
    QCOMPARE(F().STZemitron->text(), QStringLiteral("250 g/h"));
    // The window works as before: a second calculation goes through.
    F().MEZahRez1->setText("0,50");
    Calculate(F().SBIzracunaj);
    QCOMPARE(Grid(0), QStringLiteral("2,4"));
  }

  void separatorComesFromTheShell() {
    F().BBHKalkulatorClick();
    separator_ = '.';
    Calculate(F().SBIzracunaj);
    QCOMPARE(failures_, QStringList{"EConvertError: '0,50' is not a valid floating point value"});
    F().MEZahRez1->setText("0.50");
    F().MEHlornaPotreba1->setText("0.50");
    Calculate(F().SBIzracunaj);
    QCOMPARE(Grid(0), QStringLiteral("2.4"));
  }

  // ---- dosing page -----------------------------------------------------------------------------------------

  void dosingDefaultsAndCustomCapacity() {
    F().BBDSKalkClick();
    Calculate(F().SBDsKalk);
    QCOMPARE(DosingOutputs(), (QStringList{"2,4", "240", "144", "14,4", "1", "96 %"}));
    F().CBTipPumpe->setCurrentIndex(5);
    emit F().CBTipPumpe->activated(5);
    QVERIFY(F().MEKaP->isVisible());
    Calculate(F().SBDsKalk);
    QCOMPARE(DosingOutputs().mid(4), (QStringList{"1", "22 %"}));
    emit F().CBTipPumpe->activated(1);
    Calculate(F().SBDsKalk);
    QCOMPARE(DosingOutputs().mid(4), (QStringList{"3", "95 %"}));
  }

  void dosingFailurePointsLeaveWhatWasWritten() {
    F().BBDSKalkClick();
    Calculate(F().SBDsKalk);  // count "1", frequency "96 %"
    F().EMPotrVode->setText("72");
    F().LEFrekP->setText("0");
    Calculate(F().SBDsKalk);
    QCOMPARE(failures_.last(), QStringLiteral("EZeroDivide: Floating point division by zero"));
    QCOMPARE(DosingOutputs(), (QStringList{"4,32", "432", "259,2", "25,92", "1", "96 %"}));

    F().LEFrekP->setText("");
    F().EMPotrVode->setText("40");
    Calculate(F().SBDsKalk);
    QCOMPARE(failures_.last(), QStringLiteral("EConvertError: '' is not a valid floating point value"));
    QCOMPARE(DosingOutputs(), (QStringList{"2,4", "240", "144", "14,4", "1", "96 %"}));

    // A negative need worth between one and two pumps: the count "0" shows,
    // then the frequency divides by it.
    F().LEFrekP->setText("100");
    F().EMPotrVode->setText("-50");
    Calculate(F().SBDsKalk);
    QCOMPARE(failures_.last(), QStringLiteral("EZeroDivide: Floating point division by zero"));
    QCOMPARE(DosingOutputs().mid(3), (QStringList{"-18", "0", "96 %"}));

    // Flow unreadable: nothing changes.
    F().EMPotrVode->setText("x");
    Calculate(F().SBDsKalk);
    QCOMPARE(DosingOutputs().mid(3), (QStringList{"-18", "0", "96 %"}));
    QCOMPARE(failures_.size(), 4);
  }

  void placeholderFlowCountsAsZero() {
    F().BBDSKalkClick();
    F().EMPotrVode->setText("Protok vode");
    Calculate(F().SBDsKalk);
    QCOMPARE(DosingOutputs(), (QStringList{"0", "0", "0", "0", "1", "0 %"}));
    F().EMPotrVode->setText("protok vode");
    Calculate(F().SBDsKalk);
    QCOMPARE(failures_, QStringList{"EConvertError: 'protok vode' is not a valid floating point value"});
  }

  // ---- page changes --------------------------------------------------------------------------------------

  void userTabClickCopiesIntoThePageOpened() {
    ClickTab(1);
    QCOMPARE(Grid(0), QStringLiteral("0"));  // shown, so reset
    F().MEZahRez1->setText("1,5");
    F().MEHlornaPotreba1->setText("not a number");
    ClickTab(2);
    QCOMPARE(F().MEZahRez2->text(), QStringLiteral("1,5"));
    QCOMPARE(F().MEHlornaPotreba2->text(), QStringLiteral("not a number"));
    F().MEZahRez2->setText("2");
    ClickTab(0);
    QCOMPARE(F().MEZahRez1->text(), QStringLiteral("1,5"));
    ClickTab(1);
    QCOMPARE(F().MEZahRez1->text(), QStringLiteral("2"));
  }

  // Copying back the text a field already holds leaves the field alone: its
  // undo history still undoes the user's last edit.
  void copyingTheSameTextKeepsTheUndoHistory() {
    ClickTab(1);
    F().MEZahRez1->setFocus();
    F().MEZahRez1->selectAll();
    QTest::keyClicks(F().MEZahRez1, "0,8");
    ClickTab(2);
    ClickTab(1);  // copies "0,8" back into the field that holds it
    QCOMPARE(F().MEZahRez1->text(), QStringLiteral("0,8"));
    F().MEZahRez1->setFocus();
    QTest::keyClick(F().MEZahRez1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(F().MEZahRez1->text(), QStringLiteral("0,50"));
  }

  void chooserButtonsCopyNothingButResetTheGrid() {
    F().BBHKalkulatorClick();
    Calculate(F().SBIzracunaj);
    F().MEZahRez1->setText("7");
    F().PCHKalk->SetActivePageIndex(0);
    QTest::mouseClick(F().BBDSKalk, Qt::LeftButton);  // a page change by code copies nothing
    QCOMPARE(F().PCHKalk->ActivePageIndex(), 2);
    QCOMPARE(F().MEZahRez2->text(), QStringLiteral("0,50"));
    F().EProtok_vode->setText("400");
    F().PCHKalk->SetActivePageIndex(0);
    QTest::mouseClick(F().BBHKalkulator, Qt::LeftButton);
    QCOMPARE(F().PCHKalk->ActivePageIndex(), 1);
    QCOMPARE(Grid(0), QStringLiteral("0"));
    QCOMPARE(F().STZemitron->text(), QStringLiteral("250 g/h"));  // the last recommendation stays
    QCOMPARE(F().MEZahRez1->text(), QStringLiteral("7"));
  }

  void ctrlTabWrapsAndCopies() {
    F().BBDSKalkClick();
    F().MEZahRez2->setText("3");
    F().MEZahRez1->setText("9");
    F().EMPotrVode->setFocus();
    QSignalSpy changes(F().PCHKalk, &zk::ui::TPageControl::Changed);
    CtrlTab(F().EMPotrVode);
    QCOMPARE(F().PCHKalk->ActivePageIndex(), 0);  // last wraps to first
    QCOMPARE(F().MEZahRez1->text(), QStringLiteral("9"));
    CtrlTab(QApplication::focusWidget() ? QApplication::focusWidget() : F().PCHKalk->tabBar());
    QCOMPARE(F().PCHKalk->ActivePageIndex(), 1);
    QCOMPARE(F().MEZahRez1->text(), QStringLiteral("3"));
    QCOMPARE(Grid(0), QStringLiteral("0"));
    CtrlTab(F().PCHKalk->tabBar(), true);
    CtrlTab(F().PCHKalk->tabBar(), true);
    QCOMPARE(F().PCHKalk->ActivePageIndex(), 2);  // first wraps back to last
    QCOMPARE(changes.size(), 4);
  }

  void samePageAndWheelRunNothing() {
    ClickTab(1);
    Calculate(F().SBIzracunaj);
    QSignalSpy shown(F().PCHKalk, &zk::ui::TPageControl::PageShown);
    ClickTab(1);
    F().BBHKalkulatorClick();
    QCOMPARE(shown.size(), 0);
    QCOMPARE(Grid(0), QStringLiteral("2,4"));
    QWheelEvent wheel(QPointF(10, 10), F().PCHKalk->tabBar()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(F().PCHKalk->tabBar(), &wheel);
    QCOMPARE(F().PCHKalk->ActivePageIndex(), 1);
  }

  // ---- the pump list and the custom capacity field ----------------------------------------------

  // The open pump list shows its six entries, each one line (16 px) high.
  void pumpListEntriesAreALineHigh() {
    ClickTab(2);
    F().CBTipPumpe->showPopup();
    QAbstractItemView* list = F().CBTipPumpe->view();
    QTRY_VERIFY(list->isVisible());
    for (int row = 0; row < F().CBTipPumpe->count(); ++row)
      QCOMPARE(list->visualRect(list->model()->index(row, 0)).height(), 16);
    QCOMPARE(list->viewport()->height(), 96);
    F().CBTipPumpe->hidePopup();
  }

  void typedPumpTextSelectsNoEntry() {
    F().BBDSKalkClick();
    QLineEdit* edit = F().CBTipPumpe->lineEdit();
    edit->selectAll();
    QSignalSpy changes(F().CBTipPumpe, &zk::ui::TComboBox::Changed);
    QTest::keyClicks(F().CBTipPumpe, "X");
    QCOMPARE(F().CBTipPumpe->ItemIndex(), -1);
    QCOMPARE(F().CBTipPumpe->Text(), QStringLiteral("X"));
    QCOMPARE(changes.size(), 1);
    QVERIFY(F().MEKaP->isHidden());
    Calculate(F().SBDsKalk);
    QCOMPARE(failures_, QStringList{"EZeroDivide: Floating point division by zero"});
    QCOMPARE(DosingOutputs().mid(3), (QStringList{"14,4", "1", "96 %"}));
  }

  void autoCompletionKeepsTheTypedCase() {
    F().BBDSKalkClick();
    F().CBTipPumpe->lineEdit()->selectAll();
    QSignalSpy changes(F().CBTipPumpe, &zk::ui::TComboBox::Changed);
    QTest::keyClicks(F().CBTipPumpe, "dr");
    QCOMPARE(F().CBTipPumpe->Text(), QStringLiteral("drugog kapaciteta:"));
    QCOMPARE(F().CBTipPumpe->lineEdit()->selectedText(), QStringLiteral("ugog kapaciteta:"));
    QCOMPARE(F().CBTipPumpe->ItemIndex(), 5);
    QCOMPARE(changes.size(), 1);     // "d" selected entry 5; "r" kept it
    QVERIFY(F().MEKaP->isHidden());  // lower case is not the entry's text
    Calculate(F().SBDsKalk);
    QCOMPARE(DosingOutputs().mid(4), (QStringList{"1", "22 %"}));  // capacity from the hidden field
    // Completing with the entry's own case shows the field.
    F().CBTipPumpe->lineEdit()->selectAll();
    QTest::keyClicks(F().CBTipPumpe, "KPR2");
    QCOMPARE(F().CBTipPumpe->ItemIndex(), 1);
    QTest::keyClick(F().CBTipPumpe, Qt::Key_Backspace);  // removes the highlighted rest
    QCOMPARE(F().CBTipPumpe->Text(), QStringLiteral("KPR2"));
    QCOMPARE(F().CBTipPumpe->ItemIndex(), -1);
  }

  void choosingEntriesShowsAndHidesTheCapacityField() {
    F().BBDSKalkClick();
    emit F().CBTipPumpe->activated(5);
    F().CBTipPumpe->setCurrentIndex(5);
    emit F().CBTipPumpe->activated(5);
    QVERIFY(F().MEKaP->isVisible());
    F().MEKaP->setText("80");
    F().CBTipPumpe->setCurrentIndex(0);
    emit F().CBTipPumpe->activated(0);
    QVERIFY(F().MEKaP->isHidden());
    QCOMPARE(F().MEKaP->text(), QStringLiteral(" 80"));
  }

  void capacityFieldKeepsThreePositions() {
    F().BBDSKalkClick();
    F().CBTipPumpe->setCurrentIndex(5);
    emit F().CBTipPumpe->activated(5);
    zk::ui::TMaskEdit* field = F().MEKaP;
    QSignalSpy refused(field, &zk::ui::TMaskEdit::Refused);
    F().CBTipPumpe->setFocus();
    QTest::keyClick(F().CBTipPumpe, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(field->selectedText(), QStringLiteral(" 65"));
    QTest::keyClicks(field, "7");
    QCOMPARE(field->text(), QStringLiteral("7  "));
    QTest::keyClicks(field, "a");
    QCOMPARE(refused.size(), 1);
    QTest::keyClicks(field, "-+");
    QCOMPARE(field->text(), QStringLiteral("7-+"));
    QTest::keyClicks(field, "1");  // after the last position
    QCOMPARE(refused.size(), 2);
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(field->text(), QStringLiteral("7- "));
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClick(field, Qt::Key_Delete);
    QCOMPARE(field->text(), QStringLiteral(" - "));
    QTest::keyClick(field, Qt::Key_Escape);
    QCOMPARE(field->text(), QStringLiteral(" 65"));
    field->setText("1234");
    QCOMPARE(field->text(), QStringLiteral("234"));
    field->setText("");
    QCOMPARE(field->text(), QStringLiteral("   "));
    Calculate(F().SBDsKalk);
    QCOMPARE(failures_, QStringList{"EConvertError: '   ' is not a valid floating point value"});
  }

  // The field keeps exactly three positions whichever path sets its text: a
  // screen reader, the text property, the base class, insertion and undo all
  // go around any method of the field itself. Typing afterwards still works.
  void capacityFieldFitsWhateverSetsItsText() {
    F().BBDSKalkClick();
    F().CBTipPumpe->setCurrentIndex(5);
    emit F().CBTipPumpe->activated(5);
    zk::ui::TMaskEdit* field = F().MEKaP;
    QLineEdit* base = field;
    const struct {
      const char* path;
      std::function<void()> set;
      const char* fitted;
    } cases[] = {
        {"base class", [&] { base->setText("7"); }, "  7"},
        {"property", [&] { field->setProperty("text", QStringLiteral("1234")); }, "234"},
        {"screen reader value",
         [&] { QAccessible::queryAccessibleInterface(field)->setText(QAccessible::Value, QStringLiteral("7")); }, "  7"},
        {"screen reader edit",
         [&] {
           auto* edit = QAccessible::queryAccessibleInterface(field)->editableTextInterface();
           edit->replaceText(0, 3, QStringLiteral("8"));
         },
         "  8"},
        {"insertion", [&] { base->insert(QStringLiteral("99999")); }, "999"},
        {"letters become blanks", [&] { base->setText("6a"); }, " 6 "},
        {"empty", [&] { base->clear(); }, "   "},
    };
    for (const auto& c : cases) {
      base->setText(" 65");
      c.set();
      QVERIFY2(field->text() == QLatin1String(c.fitted), c.path);
      // Typing goes on position by position and never past the third.
      F().CBTipPumpe->setFocus();
      QTest::keyClick(F().CBTipPumpe, Qt::Key_Tab);
      QTest::keyClicks(field, "1234");
      QVERIFY2(field->text() == QLatin1String("123"), c.path);
    }
  }

  // A self-sized text follows its text whichever path sets it.
  void staticTextSizeFollowsEveryPath() {
    zk::ui::TStaticText* output = F().STZemitron;
    const int narrow = output->width();
    output->setProperty("text", QStringLiteral("preko 8000 g/h preko 8000 g/h"));
    QVERIFY(output->width() > narrow);
    QCOMPARE(output->accessibleName(), "Preporučen kapacitet ZEMITRON uređaja: " + output->text());
    output->setText(QStringLiteral("50 g/h"));
    QVERIFY(output->width() < narrow);
  }

  // The labelled edit's caption lives exactly as long as the edit.
  void labelledEditCaptionLivesWithTheEdit() {
    QWidget parent;
    auto* edit = new zk::ui::TLabeledEdit(&parent);
    QPointer<zk::ui::TLabel> caption = edit->EditLabel();
    QCOMPARE(caption->parentWidget(), &parent);
    delete edit;
    QVERIFY(caption.isNull());
    // Without a parent the caption is still deleted with the edit; given a
    // parent later, the caption moves along.
    auto* orphan = new zk::ui::TLabeledEdit;
    QPointer<zk::ui::TLabel> orphanCaption = orphan->EditLabel();
    orphan->setParent(&parent);
    QCOMPARE(orphanCaption->parentWidget(), &parent);
    delete orphan;
    QVERIFY(orphanCaption.isNull());
  }

  // ---- keyboard order ---------------------------------------------------------------------------------

  // Tab walks the page shown, from the tab strip round to it again; in a
  // radio group only the selected item is a stop.
  void tabOrderOfEachPage() {
    QWidget* strip = F().PCHKalk->tabBar();
    const auto walk = [&](int page) {
      F().PCHKalk->SetActivePageIndex(page);
      F().activateWindow();
      strip->setFocus(Qt::TabFocusReason);
      QStringList names;
      for (int i = 0; i < 20; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* w = QApplication::focusWidget();
        if (w == strip) break;
        QString name = w->objectName();
        if (auto* b = qobject_cast<QRadioButton*>(w)) name = b->parentWidget()->objectName() + "/" + b->text();
        names << name;
      }
      return names;
    };
    QCOMPARE(walk(0), (QStringList{"BBHKalkulator", "BBDSKalk"}));
    QCOMPARE(walk(1), (QStringList{"EProtok_vode", "RadioGroup1/l/s", "SGRezultat", "RadioGroup2/10 gr/l", "MEZahRez1",
                                   "MEHlornaPotreba1"}));
    const QStringList dosing{"EMPotrVode",         "RGJM2/l/s",     "MEZahRez2",    "MEHlornaPotreba2",
                             "RGTipHypo2/10 gr/l", "CBTipPumpe",    "LEFrekP",      "EPotKolHlora1",
                             "EPotKolNaOCl1",      "EPotKolHlora2", "EPotKolNaOCl2"};
    QCOMPARE(walk(2), dosing);
    F().MEKaP->show();
    QStringList withField = dosing;
    withField.insert(6, "MEKaP");
    QCOMPARE(walk(2), withField);
  }

  void arrowKeysChooseRadioItems() {
    F().BBHKalkulatorClick();
    QRadioButton* selected = F().RadioGroup1->Buttons()[0];
    selected->setFocus(Qt::TabFocusReason);
    QTest::keyClick(selected, Qt::Key_Down);
    QCOMPARE(F().RadioGroup1->ItemIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), F().RadioGroup1->Buttons()[1]);
    F().EProtok_vode->setText("60");
    Calculate(F().SBIzracunaj);
    QCOMPARE(Grid(0), QStringLiteral("0,06"));  // 60 l/min
  }

  void smallerWindowScrolls() {
    F().resize(500, 300);
    QTest::qWait(10);
    QVERIFY(F().FormScroller->horizontalScrollBar()->isVisible());
    QVERIFY(F().FormScroller->verticalScrollBar()->isVisible());
    QCOMPARE(F().PCHKalk->geometry(), QRect(8, 16, 937, 497));
    F().resize(1200, 700);
    QTest::qWait(10);
    QVERIFY(!F().FormScroller->horizontalScrollBar()->isVisible());
    QCOMPARE(F().PCHKalk->geometry(), QRect(8, 16, 937, 497));
  }

  void speedButtonsTakeNoFocus() {
    QCOMPARE(F().SBIzracunaj->focusPolicy(), Qt::NoFocus);
    QCOMPARE(F().SBDsKalk->focusPolicy(), Qt::NoFocus);
  }

  // F9 and Ctrl+Return calculate the page shown from any of its controls,
  // through the same handler (its failures included); the chooser page has
  // nothing to calculate.
  void keyboardCalculates_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("F9") << int(Qt::Key_F9) << int(Qt::NoModifier);
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+Enter (keypad)") << int(Qt::Key_Enter) << int(Qt::ControlModifier | Qt::KeypadModifier);
  }
  void keyboardCalculates() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    const auto press = [&](QWidget* target) {
      target->setFocus();
      QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    };
    ClickTab(1);
    F().EProtok_vode->setText("250");
    F().RadioGroup1->Buttons()[2]->click();
    F().MEZahRez1->setText("0,80");
    F().MEHlornaPotreba1->setText("1,20");
    press(F().MEZahRez1);
    QTRY_COMPARE(F().STZemitron->text(), QStringLiteral("500 g/h"));
    F().EProtok_vode->setText("20");
    press(F().RadioGroup2->Buttons()[1]);
    QTRY_COMPARE(F().STZemitron->text(), QStringLiteral("50 g/h"));
    ClickTab(2);
    F().MEZahRez2->setText("0,50");
    F().MEHlornaPotreba2->setText("0,50");
    F().CBTipPumpe->SetItemIndex(1);
    press(F().CBTipPumpe);
    QTRY_COMPARE(DosingOutputs().mid(4), (QStringList{"3", "95 %"}));
    F().LEFrekP->setText("0");
    press(F().LEFrekP);
    QTRY_COMPARE(failures_, QStringList{"EZeroDivide: Floating point division by zero"});
    // On the chooser page the keys calculate nothing.
    ClickTab(0);
    F().EProtok_vode->setText("40");
    press(F().BBHKalkulator);
    QTest::qWait(300);
    QCOMPARE(failures_.size(), 1);
    QCOMPARE(F().STZemitron->text(), QStringLiteral("50 g/h"));
  }

  // A field selects its text whenever the focus arrives other than by a
  // click in it, so that what is typed replaces the value: from the chooser
  // buttons pressed from the keyboard, Ctrl+Tab, Tab, the window activated
  // again (as after the error box). A click keeps the caret where it lands.
  void focusFromTheKeyboardSelectsTheField() {
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    F().PCHKalk->tabBar()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(F().PCHKalk->tabBar(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), F().BBHKalkulator);
    QTest::keyClick(F().BBHKalkulator, Qt::Key_Space);
    QCOMPARE(F().PCHKalk->ActivePageIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), F().EProtok_vode);
    QTest::keyClicks(F().EProtok_vode, "250");
    QCOMPARE(F().EProtok_vode->text(), QStringLiteral("250"));
    CtrlTab(F().EProtok_vode);
    QCOMPARE(QApplication::focusWidget(), F().EMPotrVode);
    QTest::keyClicks(F().EMPotrVode, "7");
    QCOMPARE(F().EMPotrVode->text(), QStringLiteral("7"));
    for (Qt::FocusReason reason : {Qt::TabFocusReason, Qt::BacktabFocusReason, Qt::ActiveWindowFocusReason,
                                   Qt::OtherFocusReason, Qt::ShortcutFocusReason}) {
      F().LEFrekP->setText("100");
      F().LEFrekP->deselect();
      F().EMPotrVode->setFocus(Qt::OtherFocusReason);
      F().LEFrekP->setFocus(reason);
      QTest::keyClicks(F().LEFrekP, "80");
      QVERIFY2(F().LEFrekP->text() == QStringLiteral("80"), qPrintable(QString::number(reason)));
    }
    // A click between "1" and "0" of "100" puts the caret there.
    F().LEFrekP->setText("100");
    F().EMPotrVode->setFocus(Qt::OtherFocusReason);
    const QRect first = QAccessible::queryAccessibleInterface(F().LEFrekP)->textInterface()->characterRect(0);
    QTest::mouseClick(F().LEFrekP, Qt::LeftButton, {}, F().LEFrekP->mapFromGlobal(first.topRight()) + QPoint(0, 3));
    QCOMPARE(QApplication::focusWidget(), F().LEFrekP);
    QTest::keyClicks(F().LEFrekP, "5");
    QCOMPARE(F().LEFrekP->text(), QStringLiteral("1500"));
  }

  // The result boxes are named with their values, so that a screen reader's
  // review of the window reads them where they stand; the count says pairs.
  void resultBoxesAreNamedWithTheirValues() {
    QCOMPARE(F().STZemitron->accessibleName(), QStringLiteral("Preporučen kapacitet ZEMITRON uređaja: 250 g/h"));
    ClickTab(1);
    F().EProtok_vode->setText("250");
    Calculate(F().SBIzracunaj);
    QCOMPARE(F().STZemitron->accessibleName(), QStringLiteral("Preporučen kapacitet ZEMITRON uređaja: 1000 g/h"));
    ClickTab(2);
    F().CBTipPumpe->SetItemIndex(1);
    Calculate(F().SBDsKalk);
    QCOMPARE(F().STBrPumpi->accessibleName(),
             QStringLiteral("Potreban broj parova dozirnih pumpi (radna + rezervna): 3"));
    QCOMPARE(F().STFrekP->accessibleName(), QStringLiteral("Radna frekvencija dozirnih pumpi: 95 %"));
    const auto* announcer = F().findChild<zk::ui::Announcer*>();
    QCOMPARE(announcer->accessibleName(),
             QStringLiteral("Potreban broj parova dozirnih pumpi (radna + rezervna): 3, "
                            "Radna frekvencija dozirnih pumpi: 95 %"));
    // The two flow fields say which flow they take.
    QCOMPARE(F().EProtok_vode->accessibleName(), QStringLiteral("Potrošnja vode, srednja dnevna"));
    QCOMPARE(F().EMPotrVode->accessibleName(), QStringLiteral("Potrošnja vode, maksimalna časovna"));
  }

  // How to calculate is told where a screen reader user looks: in every
  // input field's description, and once per calculator page as it is first
  // shown.
  void howToCalculateIsTold() {
    const QString hint = QStringLiteral("F9 ili Ctrl+Enter: izračunaj");
    for (QWidget* field : std::initializer_list<QWidget*>{F().EProtok_vode, F().MEZahRez1, F().MEHlornaPotreba1,
                                                          F().EMPotrVode, F().MEZahRez2, F().MEHlornaPotreba2,
                                                          F().CBTipPumpe, F().MEKaP, F().LEFrekP}) {
      QVERIFY2(field->accessibleDescription().endsWith(hint), qPrintable(field->objectName()));
    }
    QCOMPARE(F().EProtok_vode->accessibleDescription(), "Potrošnja vode koja se hloriše. " + hint);
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    const auto* announcer = F().findChild<zk::ui::Announcer*>();
    F().BBHKalkulator->setFocus(Qt::TabFocusReason);
    QTest::keyClick(F().BBHKalkulator, Qt::Key_Space);
    QCOMPARE(announcer->accessibleName(), hint);
    CtrlTab(F().EProtok_vode);
    QCOMPARE(announcer->accessibleName(), "DS KALKULATOR. " + hint);
    CtrlTab(F().EMPotrVode);
    CtrlTab(F().PCHKalk->tabBar()->hasFocus() ? static_cast<QWidget*>(F().PCHKalk->tabBar())
                                               : QApplication::focusWidget());
    QCOMPARE(F().PCHKalk->ActivePageIndex(), 1);
    QCOMPARE(announcer->accessibleName(), QStringLiteral("ZEMITRON KALKULATOR"));
  }

  // A screen reader reads the calculate buttons' key binding from their press
  // action, the grid's column headers are its headings, and the window is a
  // frame with its caption.
  void screenReadersFindKeysHeadersFrameAndWholeValues() {
    ClickTab(1);
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(F().SBDsKalk);
    QAccessibleActionInterface* actions = button->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()), QStringList{"F9"});
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(F().SGRezultat);
    QAccessibleTableInterface* table = grid->tableInterface();
    QVERIFY(table);
    for (int col = 0; col < 4; ++col) {
      QAccessibleTableCellInterface* cell = table->cellAt(1, col)->tableCellInterface();
      const QList<QAccessibleInterface*> headers = cell->columnHeaderCells();
      QCOMPARE(headers.size(), 1);
      const QString heading = headers[0]->text(QAccessible::Name);
      // Header cells are made for the caller, who disposes of them.
      for (QAccessibleInterface* header : headers)
        QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(header));
      QCOMPARE(heading, F().SGRezultat->Cell(col, 0));
    }
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form_.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("ZEMITRON KALKULATOR"));
    // An edit's text attributes run over its whole text at every offset, so
    // that a reader building the line from the runs reads "40", not "4".
    for (QLineEdit* edit : {F().EProtok_vode, static_cast<QLineEdit*>(F().MEZahRez1), F().EPotKolNaOCl2}) {
      QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(edit)->textInterface();
      QVERIFY(text);
      const int count = text->characterCount();
      QCOMPARE(count, edit->text().size());
      for (int offset = 0; offset <= count; ++offset) {
        int start = -1, end = -1;
        text->attributes(offset, &start, &end);
        QVERIFY2(start == 0 && end == count, qPrintable(edit->objectName() + QStringLiteral(" at %1").arg(offset)));
      }
      QCOMPARE(text->text(0, count), edit->text());
    }
    // Character boxes stand left to right, and asking for them moves neither
    // the caret nor the selection.
    {
      F().EProtok_vode->setText(QStringLiteral("1234"));
      F().EProtok_vode->setSelection(1, 2);
      QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(F().EProtok_vode)->textInterface();
      int lastLeft = -1;
      for (int offset = 0; offset < 4; ++offset) {
        const QRect box = text->characterRect(offset);
        QVERIFY(box.width() > 0 && box.left() > lastLeft);
        lastLeft = box.left();
      }
      QCOMPARE(F().EProtok_vode->selectedText(), QStringLiteral("23"));
      F().EProtok_vode->setText(QStringLiteral("40"));
    }
    // A screen reader edits an input but not a result.
    QAccessibleInterface* flow = QAccessible::queryAccessibleInterface(F().EProtok_vode);
    flow->editableTextInterface()->replaceText(0, 2, QStringLiteral("72"));
    QCOMPARE(F().EProtok_vode->text(), QStringLiteral("72"));
    QVERIFY(!QAccessible::queryAccessibleInterface(F().EPotKolHlora1)->editableTextInterface());
  }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
