/*
 * Supplies the classic look. A table of named colours feeds ClassicColour, which both
 * ClassicPalette and the stored "vclColor" properties resolve through, while StoredFont turns
 * stored font specs into Liberation Sans fonts. ApplyClassicLook sets the application-wide font,
 * style and palette. ApplyStoredFontsAndColours then walks a widget tree and overrides fonts and
 * backgrounds from the layout's stored properties.
 */
#include "ui/classic_look.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QToolTip>
#include <QVariant>
#include <QWidget>

#include "ui/controls/tlabelededit.h"
#include "ui/hints.h"

// Q_INIT_RESOURCE must be used outside any namespace, so this global wrapper exists for
// InitArtwork to call.
static void RegisterArtwork() { Q_INIT_RESOURCE(resources); }

namespace zk::ui {

void InitArtwork() { RegisterArtwork(); }

namespace {

struct NamedColour {
  const char* name;
  QRgb rgb;
};

// Searched linearly by exact, case-sensitive name; clBtnFace and cl3DLight share one value.
constexpr NamedColour kColours[] = {
    {"clBtnFace", qRgb(212, 208, 200)},
    {"clWindow", qRgb(255, 255, 255)},
    {"clWindowText", qRgb(0, 0, 0)},
    {"clYellow", qRgb(255, 255, 0)},
    {"clGradientInactiveCaption", qRgb(192, 192, 192)},
    {"clHighlight", qRgb(10, 36, 106)},
    {"clHighlightText", qRgb(255, 255, 255)},
    {"clInfoBk", qRgb(255, 255, 225)},
    {"clInfoText", qRgb(0, 0, 0)},
    {"clBtnHighlight", qRgb(255, 255, 255)},
    {"clBtnShadow", qRgb(128, 128, 128)},
    {"cl3DDkShadow", qRgb(64, 64, 64)},
    {"cl3DLight", qRgb(212, 208, 200)},
    {"clGrayText", qRgb(128, 128, 128)},
};

// Qt's built-in "Windows" style with the classic hint delays.
class ClassicStyle : public QProxyStyle {
 public:
  // QProxyStyle takes ownership of the style the factory creates.
  ClassicStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    switch (hint) {
      // Only the two tooltip delays are overridden; every other hint defers to the wrapped style.
      case SH_ToolTip_WakeUpDelay: return kHintDelayMs;
      case SH_ToolTip_FallAsleepDelay: return 2000;
      default: return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
  }
};

}  // namespace

QColor ClassicColour(const QString& name) {
  for (const NamedColour& c : kColours) {
    if (name == QLatin1String(c.name)) return QColor(c.rgb);
  }
  return {};
}

QPalette ClassicPalette() {
  QPalette p;
  const auto set = [&p](QPalette::ColorRole role, const char* name) {
    p.setColor(role, ClassicColour(QLatin1String(name)));
  };
  set(QPalette::Window, "clBtnFace");
  set(QPalette::Button, "clBtnFace");
  set(QPalette::WindowText, "clWindowText");
  set(QPalette::ButtonText, "clWindowText");
  set(QPalette::Text, "clWindowText");
  set(QPalette::Base, "clWindow");
  set(QPalette::AlternateBase, "clWindow");
  set(QPalette::Highlight, "clHighlight");
  set(QPalette::HighlightedText, "clHighlightText");
  set(QPalette::ToolTipBase, "clInfoBk");
  set(QPalette::ToolTipText, "clInfoText");
  set(QPalette::Light, "clBtnHighlight");
  set(QPalette::Midlight, "cl3DLight");
  set(QPalette::Mid, "clBtnShadow");
  set(QPalette::Dark, "clBtnShadow");
  set(QPalette::Shadow, "cl3DDkShadow");
  set(QPalette::BrightText, "clBtnHighlight");
  // setColor without a group sets every colour group, so these disabled-group overrides must
  // follow the assignments above or they would be overwritten.
  p.setColor(QPalette::Disabled, QPalette::WindowText, ClassicColour(QStringLiteral("clGrayText")));
  p.setColor(QPalette::Disabled, QPalette::Text, ClassicColour(QStringLiteral("clGrayText")));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, ClassicColour(QStringLiteral("clGrayText")));
  return p;
}

const QString kClassicSansSerif = QStringLiteral("Liberation Sans");

// The face field is ignored; only the height (second field) and an exact "bold" (third field) are
// used. The sign is dropped, so "Arial,-13,bold" and "Arial,13,bold" both give 13 bold pixels.
QFont StoredFont(const QString& spec) {
  const QStringList parts = spec.split(QLatin1Char(','));
  // The layout's faces are drawn with their metric-compatible substitute;
  // naming it directly spares the font matching a lookup per font.
  QFont font(kClassicSansSerif);
  font.setPixelSize(std::abs(parts.value(1).toInt()));
  font.setBold(parts.value(2) == QLatin1String("bold"));
  font.setStyleStrategy(QFont::PreferDefault);
  return font;
}

// QApplication::setStyle takes ownership of the heap-allocated style. Tooltips keep a palette of
// their own, so it is set separately.
void ApplyClassicLook(QApplication& app) {
  app.setFont(StoredFont(QStringLiteral("MS Sans Serif,-11")));
  app.setStyle(new ClassicStyle);
  app.setPalette(ClassicPalette());
  QToolTip::setPalette(ClassicPalette());
}

void ApplyStoredFontsAndColours(QWidget* root) {
  // findChildren searches recursively and lists each widget before its descendants; root is
  // prepended so it comes first.
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(root);
  // Parents first, so that children with fonts of their own keep them.
  for (QWidget* w : widgets) {
    const QVariant font = w->property("vclFont");
    if (font.isValid()) w->setFont(StoredFont(font.toString()));
  }
  // Colours are applied only after every font is set. A stored colour replaces both Window and
  // Base, so containers and edit fields alike fill with it, and autoFillBackground makes the
  // widget paint it.
  for (QWidget* w : widgets) {
    const QVariant colour = w->property("vclColor");
    if (colour.isValid()) {
      QPalette p = w->palette();
      const QColor c = ClassicColour(colour.toString());
      p.setColor(QPalette::Window, c);
      p.setColor(QPalette::Base, c);
      w->setPalette(p);
      w->setAutoFillBackground(true);
    }
    const QVariant labelFont = w->property("vclLabelFont");
    // The label font reaches the separate label only through EditLabel(); on any other widget the
    // property is ignored.
    if (auto* edit = qobject_cast<TLabeledEdit*>(w); edit && labelFont.isValid()) {
      edit->EditLabel()->setFont(StoredFont(labelFont.toString()));
    }
  }
}

}  // namespace zk::ui
