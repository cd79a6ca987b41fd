#include "ui/scaling.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVariant>
#include <QWidget>
#include <cmath>

#include "ui/classic_look.h"
#include "ui/controls/autosized_text.h"
#include "ui/controls/text_metrics.h"

namespace zk::ui {

namespace {

// The controls of the layout: named widgets other than Qt's own parts.
bool IsLayoutControl(const QWidget* w) {
  const QString name = w->objectName();
  return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

// The pages are placed by their page control, not by their stored box; their
// fonts are scaled like every other.
bool IsPage(const QWidget* w) { return qobject_cast<const QStackedWidget*>(w->parentWidget()) != nullptr; }

// Edits and combo boxes take the height their font needs: a line and the
// classic 3D border, four pixels above and below (24 for Arial -13).
constexpr int kEditBorderHeight = 8;

QString FontSpec(const QFont& font) {
  return font.family() + QStringLiteral(",-%1").arg(font.pixelSize()) +
         (font.bold() ? QStringLiteral(",bold") : QString());
}

int ScaleEdge(int edge, int t) { return MulDiv(edge, t, kDesignTextHeight); }

QFont ScaledFont(const QString& spec, int t, int dpi) {
  QFont font = StoredFont(spec);
  const int points = MulDiv(font.pixelSize(), 72, dpi);
  font.setPixelSize(MulDiv(MulDiv(points, t, kDesignTextHeight), dpi, 72));
  return font;
}

}  // namespace

int MulDiv(int a, int b, int c) { return static_cast<int>(std::lround(static_cast<double>(a) * b / c)); }

int ScaleToScreen(QWidget& form, int dpi) {
  if (dpi == kDesignDpi || dpi <= 0) return kDesignTextHeight;
  QFont windowFont = StoredFont(form.property("vclFont").toString());
  windowFont.setPixelSize(MulDiv(windowFont.pixelSize(), dpi, kDesignDpi));
  form.setProperty("vclFont", FontSpec(windowFont));
  form.setFont(windowFont);
  const int t = LineHeight(windowFont);
  if (t == kDesignTextHeight) return t;

  QList<QWidget*> controls;
  for (QWidget* w : form.findChildren<QWidget*>()) {
    if (IsLayoutControl(w)) controls << w;
  }
  for (QWidget* w : controls) {
    if (IsPage(w)) continue;
    // Text that sized itself starts again from its stored box.
    const auto* text = qobject_cast<const AutoSizedText*>(w);
    const QRect g = text && text->StoredBox().isValid() ? text->StoredBox() : w->geometry();
    const int left = ScaleEdge(g.left(), t);
    const int top = ScaleEdge(g.top(), t);
    w->setGeometry(left, top, ScaleEdge(g.left() + g.width(), t) - left, ScaleEdge(g.top() + g.height(), t) - top);
    const QSize minimum = w->minimumSize();
    if (!minimum.isNull()) w->setMinimumSize(ScaleEdge(minimum.width(), t), ScaleEdge(minimum.height(), t));
  }
  for (QWidget* w : controls) {
    for (const char* property : {"vclFont", "vclLabelFont"}) {
      const QVariant spec = w->property(property);
      if (!spec.isValid()) continue;
      w->setProperty(property, FontSpec(ScaledFont(spec.toString(), t, dpi)));
    }
  }
  ApplyStoredFontsAndColours(&form);
  // With their new fonts, the controls that size themselves take the size
  // those fonts need.
  for (QWidget* w : controls) {
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) {
      w->resize(w->width(), LineHeight(w->font()) + kEditBorderHeight);
    } else if (auto* text = qobject_cast<AutoSizedText*>(w)) {
      text->AutoSize();
    }
  }
  return t;
}

}  // namespace zk::ui
