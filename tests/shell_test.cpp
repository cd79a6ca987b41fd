// The application shell: title, error boxes, start-up failure, exit codes,
// the decimal separator, hints and scaling (offscreen platform).
#include <QAbstractButton>
#include <QHelpEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <functional>
#include <future>
#include <system_error>

#include "numtext/failures.h"
#include "ui/application_title.h"
#include "ui/controls/timage.h"
#include "ui/hints.h"
#include "ui/program.h"
#include "ui/report_failure.h"
#include "ui/scaling.h"
#include "ui/tapplication.h"
#include "ui/tform1.h"

namespace {

zk::ui::TApplication* App() { return static_cast<zk::ui::TApplication*>(qApp); }

struct SeenBox {
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
  QString description, buttonDescription;  // for screen readers
};

// Watches for the next modal box, records it and presses its OK button; a
// polling timer, so it never blocks the loop the box runs. The timer belongs
// to `owner`, the running test's scope, so that a box this test never opened
// cannot leave it polling into a later test.
void DismissNextBox(QObject* owner, QList<SeenBox>* seen) {
  auto* timer = new QTimer(owner);
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [seen, timer] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    seen->append({box->windowTitle(), box->text(), box->icon(), static_cast<int>(box->buttons().size()),
                  box->accessibleDescription(), box->button(QMessageBox::Ok)->accessibleDescription()});
    box->button(QMessageBox::Ok)->click();
  });
  timer->start();
}

}  // namespace

class ShellTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> NewForm() {
    QImage banner(568, 310, QImage::Format_RGB888);
    banner.fill(Qt::white);
    auto form = std::make_unique<TForm1>(banner, [] { return App()->DecimalSeparator(); });
    App()->SetFailureOwner(form.get());
    connect(form.get(), &TForm1::HandlerFailed, App(), &zk::ui::TApplication::Report);
    return form;
  }

  // What one test starts (timers, watchers) lives here and ends with the test.
  std::unique_ptr<QObject> scope_;

 private slots:
  // The tests write numbers with the comma, whatever this machine's settings say.
  void initTestCase() {
    App()->SetDecimalPointSource([] { return QStringLiteral(","); });
  }

  void init() { scope_ = std::make_unique<QObject>(); }

  // Nothing a test started outlives it: no timer of its own, no box left open.
  void cleanup() {
    scope_.reset();
    QWidget* leftOpen = QApplication::activeModalWidget();
    if (leftOpen) leftOpen->close();
    QVERIFY2(leftOpen == nullptr, "a test left a modal box open");
  }

  // A failure thrown by an event that no handler wrapper guards is caught by
  // the application's safety net, counted, and reported in the error box.
  void safetyNetReportsAnUnwrappedFailure() {
    auto form = NewForm();
    struct Throwing : QObject {
      bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw zk::EOverflow();
        return QObject::event(e);
      }
    } thrower;
    const int before = App()->EscapedFailures();
    QList<SeenBox> seen;
    DismissNextBox(scope_.get(), &seen);
    QEvent user(QEvent::User);
    QApplication::sendEvent(&thrower, &user);
    QCOMPARE(App()->EscapedFailures(), before + 1);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].text, QStringLiteral("Floating point overflow."));
    // A posted event goes through the same net from the loop.
    DismissNextBox(scope_.get(), &seen);
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QTRY_COMPARE(App()->EscapedFailures(), before + 2);
    QTRY_COMPARE(seen.size(), 2);
  }

  void titleFromTheExecutableName() {
    const struct {
      const char *path, *title;
    } cases[] = {
        {"/opt/x/ZEMITRON_KALKULATOR_1.EXE", "Zemitron_kalkulator_1"},
        {"/usr/bin/calc.new.exe", "calc"},
        {"/usr/bin/zemitron-kalkulator", "zemitron-kalkulator"},
        {"/home/u/Zemitron", "Zemitron"},
        {"X.EXE", "X"},
        {"/a.b/ŠKOLA.bin", "Škola"},
    };
    for (const auto& c : cases)
      QCOMPARE(zk::ui::ApplicationTitleFromPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.title));
    // Only the first 255 characters of the path are read.
    const QString longPath = "/" + QString(250, 'd') + "/Program";
    QCOMPARE(zk::ui::ApplicationTitleFromPath(longPath), QStringLiteral("Pro"));
    QCOMPARE(App()->Title(), QStringLiteral("shell_tests"));  // the first letter keeps its case
    QCOMPARE(QApplication::applicationName(), App()->Title());
  }

  void conversionFailureShowsTheErrorBox() {
    auto form = NewForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->BBHKalkulatorClick();
    form->MEZahRez1->setText("abc");
    form->MEZahRez1->setFocus();
    QList<SeenBox> seen;
    DismissNextBox(scope_.get(), &seen);
    QTest::mouseClick(form->SBIzracunaj, Qt::LeftButton);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].title, App()->Title());
    QCOMPARE(seen[0].text, QStringLiteral("'abc' is not a valid floating point value."));
    QCOMPARE(seen[0].icon, QMessageBox::Critical);
    QCOMPARE(seen[0].buttons, 1);
    QTRY_COMPARE(QApplication::focusWidget(), form->MEZahRez1);  // the focus goes back
    // Two failures in a row give two boxes; then the window works as before.
    DismissNextBox(scope_.get(), &seen);
    QTest::mouseClick(form->SBIzracunaj, Qt::LeftButton);
    QCOMPARE(seen.size(), 2);
    form->MEZahRez1->setText("0,50");
    QTest::mouseClick(form->SBIzracunaj, Qt::LeftButton);
    QCOMPARE(form->SGRezultat->Cell(0, 1), QStringLiteral("2,4"));
  }

  void messagesAreShownAsPlainText() {
    auto form = NewForm();
    QList<SeenBox> seen;
    DismissNextBox(scope_.get(), &seen);
    App()->Report(std::make_exception_ptr(zk::ConvertFailure("<b>5</b>")));
    QCOMPARE(seen.value(0).text, QStringLiteral("'<b>5</b>' is not a valid floating point value."));
    // The silent kind shows nothing.
    App()->Report(std::make_exception_ptr(zk::EAbort("quiet")));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
  }

  void startUpFailureShowsTheLastResortBoxAndExitsWithOne() {
    QList<SeenBox> seen;
    DismissNextBox(scope_.get(), &seen);
    const int code = zk::ui::RunProgram(*App(), QByteArray("not a picture at all"));
    QCOMPARE(code, 1);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].title, QStringLiteral("Application Error"));
    QVERIFY(seen[0].text.startsWith(QStringLiteral("Exception EJPEG in module shell_tests.\nJPEG error #")));
    QCOMPARE(seen[0].icon, QMessageBox::Critical);
  }

  // Where no thread can be started, the banner is decoded on this thread
  // when it is needed, and the program starts all the same.
  void bannerDecodesWithoutASecondThread() {
    const auto noThread = [](const QByteArray&) -> std::future<QImage> {
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    };
    std::future<QImage> banner = zk::ui::StartDecoding(zk::ui::StoredBanner(), noThread);
    QCOMPARE(banner.wait_for(std::chrono::seconds(0)), std::future_status::deferred);
    QCOMPARE(banner.get().size(), QSize(568, 310));
    // A picture that cannot be decoded still fails when it is needed.
    std::future<QImage> broken = zk::ui::StartDecoding(QByteArray("not a picture"), noThread);
    QVERIFY_THROWS_EXCEPTION(zk::Exception, broken.get());
  }

  // A title cut to nothing at its first full stop (".hidden") gives the box
  // an empty caption, not the executable's name: Qt puts the executable's name
  // in place of a caption that is empty, so the box's caption is a blank.
  void emptyTitleGivesAnEmptyCaption() {
    auto form = NewForm();
    QList<SeenBox> seen;
    DismissNextBox(scope_.get(), &seen);
    zk::ui::ReportFailure(form.get(), QString(), std::make_exception_ptr(zk::ConvertFailure("x")));
    QCOMPARE(seen.size(), 1);
    QVERIFY(!seen[0].title.isEmpty());
    QCOMPARE(seen[0].title.trimmed(), QString());
    QCOMPARE(zk::ui::ApplicationTitleFromPath(QStringLiteral("/usr/bin/.hidden")), QString());
  }

  // A failure of a calculation tells screen readers which field it came
  // from; the box shows the same message as without a field.
  void errorBoxDescribesTheField() {
    auto form = NewForm();
    QList<SeenBox> seen;
    zk::EConvertError failure = zk::ConvertFailure("abc");
    failure.SetField("flow");
    DismissNextBox(scope_.get(), &seen);
    zk::ui::ReportFailure(form.get(), QStringLiteral("t"), std::make_exception_ptr(failure));
    DismissNextBox(scope_.get(), &seen);
    zk::ui::ReportFailure(form.get(), QStringLiteral("t"), std::make_exception_ptr(zk::ConvertFailure("abc")));
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[0].text, QStringLiteral("'abc' is not a valid floating point value."));
    QCOMPARE(seen[0].text, seen[1].text);
    QCOMPARE(seen[0].description, QStringLiteral("Greška u polju: Potrošnja vode"));
    QCOMPARE(seen[0].buttonDescription, seen[0].description);
    QCOMPARE(seen[1].description, QString());
  }

  void missingBannerIsAStartUpFailureToo() {
    QList<SeenBox> seen;
    DismissNextBox(scope_.get(), &seen);
    QCOMPARE(zk::ui::RunProgram(*App(), QByteArray()), 1);
    QCOMPARE(seen.value(0).text, QStringLiteral("Exception EJPEG in module shell_tests.\nJPEG error #0."));
    // A picture cut short is as unreadable as none.
    DismissNextBox(scope_.get(), &seen);
    QCOMPARE(zk::ui::RunProgram(*App(), zk::ui::StoredBanner().left(400)), 1);
    QCOMPARE(seen.size(), 2);
  }

  void closingTheWindowExitsWithZero() {
    QWidget* firstFocus = nullptr;
    QWidget* strip = nullptr;
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* form = qobject_cast<TForm1*>(w)) {
          (void)QTest::qWaitForWindowActive(form, 2000);
          firstFocus = QApplication::focusWidget();
          strip = form->PCHKalk->tabBar();
          form->close();
        }
      }
    });
    QCOMPARE(zk::ui::RunProgram(*App(), zk::ui::StoredBanner()), 0);
    QVERIFY(strip != nullptr);
    QCOMPARE(firstFocus, strip);  // the tab strip has the focus at first
  }

  void separatorFollowsLocaleChanges() {
    auto form = NewForm();
    QString point = QStringLiteral(",");
    App()->SetDecimalPointSource([&point] { return point; });
    form->BBHKalkulatorClick();
    form->SBIzracunajClick();
    QCOMPARE(form->SGRezultat->Cell(0, 1), QStringLiteral("2,4"));
    point = QStringLiteral(".");
    form->SBIzracunajClick();  // not re-read until the settings are announced
    QCOMPARE(form->SGRezultat->Cell(0, 1), QStringLiteral("2,4"));
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(App(), &change);
    QCOMPARE(App()->DecimalSeparator(), '.');
    QVERIFY_THROWS_EXCEPTION(zk::EConvertError, form->SBIzracunajClick());
    form->MEZahRez1->setText("0.50");
    form->MEHlornaPotreba1->setText("0.50");
    form->SBIzracunajClick();
    QCOMPARE(form->SGRezultat->Cell(0, 1), QStringLiteral("2.4"));
    point = QStringLiteral("ab");  // more than one character: the full stop
    QApplication::sendEvent(App(), &change);
    QCOMPARE(App()->DecimalSeparator(), '.');
    App()->SetDecimalPointSource([] { return QStringLiteral(","); });
  }

  void hintsShowTheGroupsTextForTheirTime() {
    auto form = NewForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), zk::ui::kHintDelayMs);
    form->BBHKalkulatorClick();
    QRadioButton* item = form->RadioGroup2->Buttons()[2];
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), item->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(item, &help);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), form->RadioGroup2->toolTip());
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), zk::ui::kHintDisplayMs + 1500);
    // A group without a hint shows none.
    QRadioButton* unit = form->RadioGroup1->Buttons()[0];
    QHelpEvent none(QEvent::ToolTip, QPoint(5, 5), unit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(unit, &none);
    QVERIFY(!QToolTip::isVisible());
    // Exactly the twelve controls carry a hint.
    int withHint = 0;
    for (QWidget* w : form->findChildren<QWidget*>()) withHint += w->toolTip().isEmpty() ? 0 : 1;
    QCOMPARE(withHint, 12);
  }

  // Any key, a modifier too, hides a shown hint at once.
  void keyPressHidesTheHintAtOnce() {
    auto form = NewForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->BBHKalkulatorClick();
    QWidget* residual = form->MEZahRez1;
    for (Qt::Key key : {Qt::Key_Shift, Qt::Key_A, Qt::Key_Control}) {
      QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), residual->mapToGlobal(QPoint(5, 5)));
      QApplication::sendEvent(residual, &help);
      QVERIFY(QToolTip::isVisible());
      QTest::keyPress(QApplication::focusWidget(), key);
      QVERIFY2(!QToolTip::isVisible(), qPrintable(QKeySequence(key).toString()));
      QTest::keyRelease(QApplication::focusWidget(), key);
    }
  }

  // After the pointer has rested where no hint is, the next hint waits its
  // full delay (the quick follow-up is only for a hint after a shown one).
  void hintAfterRestOverNoHintWaitsItsDelay() {
    auto form = NewForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->BBHKalkulatorClick();
    QWidget* noHint = form->RadioGroup1->Buttons()[0];
    QHelpEvent none(QEvent::ToolTip, QPoint(5, 5), noHint->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(noHint, &none);
    QVERIFY(!none.isAccepted());
    QVERIFY(!QToolTip::isVisible());
    // Through the application's own hint timers: rest over the unit group,
    // then move onto the residual field.
    QTest::mouseMove(noHint, QPoint(5, 5));
    QTest::qWait(zk::ui::kHintDelayMs + 200);
    QVERIFY(!QToolTip::isVisible());
    QTest::mouseMove(form->MEZahRez1, QPoint(5, 5));
    QTest::qWait(zk::ui::kHintDelayMs / 2);
    QVERIFY(!QToolTip::isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 2000);
    QCOMPARE(QToolTip::text(), form->MEZahRez1->toolTip());
    QToolTip::hideText();
  }

  void scalesToOneHundredTwentyDpi() {
    auto form = NewForm();
    const QRect pageControl = form->PCHKalk->geometry();
    const QSize window = form->size();
    const int labelPixels = form->Label1->font().pixelSize();
    const int t = zk::ui::ScaleToScreen(*form, 120);
    QCOMPARE(t, 16);
    const auto scaled = [t](int v) { return zk::ui::MulDiv(v, t, 13); };
    QCOMPARE(form->PCHKalk->geometry(), QRect(QPoint(scaled(pageControl.left()), scaled(pageControl.top())),
                                              QPoint(scaled(pageControl.left() + pageControl.width()) - 1,
                                                     scaled(pageControl.top() + pageControl.height()) - 1)));
    QCOMPARE(form->size(), window);  // the outer size stays
    QCOMPARE(form->SGRezultat->ColWidths(), QStringLiteral("231 234 224 214"));
    QCOMPARE(form->SGRezultat->rowHeight(0), 25);
    QCOMPARE(form->SGRezultat->pos(), QPoint(scaled(8), scaled(152)));
    // Arial of 13 pixels is 8 points at 120 dpi, 10 points once scaled: 17 pixels.
    QCOMPARE(labelPixels, 13);
    QCOMPARE(form->Label1->font().pixelSize(), 17);
    QCOMPARE(form->Label1->pos(), QPoint(scaled(80), scaled(56)));
    QCOMPARE(form->font().pixelSize(), 14);
    QVERIFY(form->FormClient->minimumWidth() > 945);
    QCOMPARE(zk::ui::ScaleToScreen(*NewForm(), 96), 13);
  }

  void picturePlacementNeverEnlarges() {
    QCOMPARE(zk::ui::ProportionalSize({568, 310}, {569, 313}), QSize(568, 310));
    QCOMPARE(zk::ui::ProportionalSize({100, 50}, {569, 313}), QSize(100, 50));
    QCOMPARE(zk::ui::ProportionalSize({1000, 500}, {569, 313}), QSize(569, 284));
    QCOMPARE(zk::ui::ProportionalSize({500, 1000}, {569, 313}), QSize(156, 313));
    QCOMPARE(zk::ui::ProportionalSize({1000, 400}, {569, 100}), QSize(250, 100));
  }
};

int main(int argc, char* argv[]) {
  zk::ui::TApplication app(argc, argv);
  ShellTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "shell_test.moc"
