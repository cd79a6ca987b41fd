// A monkey on the real window: a fixed-seed run of random user events, error
// boxes dismissed as they come. Afterwards nothing has escaped to Qt and the
// defaults typed back in give the default results on both pages.
#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <random>

#include "ui/tapplication.h"
#include "ui/tform1.h"

class MonkeyTest : public QObject {
  Q_OBJECT

  zk::ui::TApplication* App() { return static_cast<zk::ui::TApplication*>(qApp); }

  std::mt19937 random_{20261216};
  int boxes_ = 0;

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  QString RandomText() {
    static const QString alphabet = QStringLiteral("0123456789,.,.+- eE abcXYZ%čćžšđ'\"<>&\t");
    const int length = Pick(10) == 0 ? 200 + Pick(400) : Pick(8);
    QString text;
    for (int i = 0; i < length; ++i) text += alphabet.at(Pick(static_cast<int>(alphabet.size())));
    return text;
  }

  // Types `text` into `widget` key by key; letters outside ASCII arrive as
  // text without a key code, as an input method delivers them.
  static void Type(QWidget* widget, const QString& text) {
    for (QChar c : text) {
      if (c.unicode() < 0x80) {
        QTest::keyClick(widget, static_cast<char>(c.unicode()));
      } else {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
      }
    }
  }

  // The controls of the page shown that take clicks and keys.
  QList<QWidget*> Targets(TForm1& form) {
    QList<QWidget*> targets;
    QWidget* page = form.PCHKalk->currentWidget();
    for (QWidget* w : page->findChildren<QWidget*>()) {
      if (!w->isVisible() || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
      if (qobject_cast<QComboBox*>(w)) continue;  // its list is driven through the keyboard and `activated`
      targets << w;
    }
    for (auto* group : page->findChildren<zk::ui::TRadioGroup*>()) {
      for (QRadioButton* b : group->Buttons()) targets << b;
    }
    return targets;
  }

  void OneEvent(TForm1& form) {
    const QList<QWidget*> targets = Targets(form);
    QWidget* target = targets.isEmpty() ? form.PCHKalk->tabBar() : targets[Pick(static_cast<int>(targets.size()))];
    switch (Pick(12)) {
      case 0:
      case 1: {  // a click somewhere on a control
        const QPoint at(Pick(std::max(1, target->width())), Pick(std::max(1, target->height())));
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        break;
      }
      case 2:
      case 3: {  // typing into a field
        auto* edit = qobject_cast<QLineEdit*>(target);
        if (!edit) edit = form.PCHKalk->currentIndex() == 2 ? form.EMPotrVode : form.EProtok_vode;
        if (!edit->isVisible()) break;
        edit->setFocus();
        if (Pick(2)) edit->selectAll();
        Type(edit, RandomText());
        break;
      }
      case 4: {  // keys that move, delete and cancel
        static const Qt::Key keys[] = {Qt::Key_Tab,    Qt::Key_Backtab, Qt::Key_Backspace, Qt::Key_Delete,
                                       Qt::Key_Escape, Qt::Key_Left,    Qt::Key_Right,     Qt::Key_Home,
                                       Qt::Key_End,    Qt::Key_Up,      Qt::Key_Down,      Qt::Key_Space};
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : target;
        QTest::keyClick(focus, keys[Pick(12)], Pick(4) == 0 ? Qt::ShiftModifier : Qt::NoModifier);
        break;
      }
      case 5: {  // page switch by the tab strip or by Ctrl+Tab
        if (Pick(2)) {
          QTabBar* bar = form.PCHKalk->tabBar();
          QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(Pick(3)).center());
        } else {
          QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : form.PCHKalk->tabBar();
          QTest::keyClick(focus, Pick(2) ? Qt::Key_Tab : Qt::Key_Backtab,
                          Pick(2) ? Qt::ControlModifier : (Qt::ControlModifier | Qt::ShiftModifier));
        }
        break;
      }
      case 6: {  // the pump list: choosing or typing
        if (form.PCHKalk->currentIndex() != 2) break;
        if (Pick(2)) {
          const int index = Pick(6);
          form.CBTipPumpe->setCurrentIndex(index);
          emit form.CBTipPumpe->activated(index);
        } else {
          form.CBTipPumpe->setFocus();
          if (Pick(2)) form.CBTipPumpe->lineEdit()->selectAll();
          Type(form.CBTipPumpe, Pick(3) == 0 ? QStringLiteral("dr") : RandomText());
        }
        break;
      }
      default:  // the calculate buttons, most often of all
        QTest::mouseClick(Pick(2) ? static_cast<QWidget*>(form.SBIzracunaj) : form.SBDsKalk, Qt::LeftButton);
        break;
    }
  }

 private slots:
  void twentyThousandEvents() {
    App()->SetDecimalPointSource([] { return QStringLiteral(","); });
    QImage banner(568, 310, QImage::Format_RGB888);
    banner.fill(Qt::white);
    TForm1 form(banner, [this] { return App()->DecimalSeparator(); });
    App()->SetFailureOwner(&form);
    connect(&form, &TForm1::HandlerFailed, App(), &zk::ui::TApplication::Report);
    QTimer dismisser;
    connect(&dismisser, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        ++boxes_;
        box->button(QMessageBox::Ok)->click();
      }
    });
    dismisser.start(0);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    for (int i = 0; i < 20000; ++i) {
      OneEvent(form);
      if (i % 64 == 0) QCoreApplication::processEvents();
    }
    dismisser.stop();
    QCOMPARE(App()->EscapedFailures(), 0);
    QVERIFY(boxes_ > 0);
    qInfo("%d error boxes dismissed", boxes_);

    // The defaults typed back in give the default results.
    form.PCHKalk->SetActivePageIndex(1);
    form.EProtok_vode->setText("40");
    form.MEZahRez1->setText("0,50");
    form.MEHlornaPotreba1->setText("0,50");
    form.RadioGroup1->setItemIndex(0);
    form.RadioGroup2->setItemIndex(1);
    form.SBIzracunajClick();
    QStringList row;
    for (int c = 0; c < 4; ++c) row << form.SGRezultat->Cell(c, 1);
    QCOMPARE(row, (QStringList{"2,4", "240", "144", "14,4"}));
    QCOMPARE(form.STZemitron->text(), QStringLiteral("250 g/h"));

    form.PCHKalk->SetActivePageIndex(2);
    form.EMPotrVode->setText("40");
    form.MEZahRez2->setText("0,50");
    form.MEHlornaPotreba2->setText("0,50");
    form.RGJM2->setItemIndex(0);
    form.RGTipHypo2->setItemIndex(1);
    form.CBTipPumpe->setCurrentIndex(0);
    emit form.CBTipPumpe->activated(0);
    form.LEFrekP->setText("100");
    form.SBDsKalkClick();
    QCOMPARE((QStringList{form.EPotKolHlora1->text(), form.EPotKolNaOCl1->text(), form.EPotKolHlora2->text(),
                          form.EPotKolNaOCl2->text(), form.STBrPumpi->text(), form.STFrekP->text()}),
             (QStringList{"2,4", "240", "144", "14,4", "1", "96 %"}));
  }
};

int main(int argc, char* argv[]) {
  zk::ui::TApplication app(argc, argv);
  MonkeyTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "monkey_test.moc"
