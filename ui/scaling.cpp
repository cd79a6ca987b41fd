#include "ui/scaling.h"

#include <QStackedWidget>
#include <QVariant>
#include <QWidget>
#include <cmath>

#include "ui/classic_look.h"
#include "ui/controls/text_metrics.h"

namespace zk::ui {

namespace {

// The controls of the layout: named widgets other than Qt's own parts, the
// pages (placed by their page control) and the labelled edit's caption
// (which follows its edit).
bool IsLayoutControl(const QWidget* w) {
  const QString name = w->objectName();
  if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || name == QLatin1String("EditLabel")) return false;
  return !qobject_cast<const QStackedWidget*>(w->parentWidget());
}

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
    const QRect g = w->geometry();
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
  return t;
}

}  // namespace zk::ui
