// The classic three-dimensional look: Qt's built-in "Windows" style with the
// classic system colours, and the fonts and colours stored with the layout.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QApplication;
class QWidget;

namespace zk::ui {

// The classic system colours as a palette: button face (212, 208, 200),
// window white, window text black, highlight (10, 36, 106), tooltip
// background (255, 255, 225), shadows and highlights of the 3D edges.
QPalette ClassicPalette();

// A colour by its classic name: "clBtnFace", "clWindow", "clWindowText",
// "clYellow", "clGradientInactiveCaption", "clHighlight", "clHighlightText",
// "clInfoBk". An invalid colour for any other name.
QColor ClassicColour(const QString& name);

// A font as stored with the layout, "Face,Height[,bold]": a negative height is
// the character height in pixels. The faces of the layout (Arial, MS Sans
// Serif) are drawn with the metric-compatible Liberation Sans.
//   StoredFont("Arial,-13,bold") -> Liberation Sans, 13 pixels, bold
QFont StoredFont(const QString& spec);

// Registers the artwork resources (banner, glyphs, icon) built into the
// window library. Call once before the window is built; calling again is
// harmless.
void InitArtwork();

// Sets the "Windows" style, the classic palette and the window font as the
// application's font.
void ApplyClassicLook(QApplication& app);

// Applies the fonts and colours stored as the layout's "vclFont", "vclColor"
// and "vclLabelFont" properties, from `root` downwards; controls without a
// font of their own inherit their parent's.
void ApplyStoredFontsAndColours(QWidget* root);

}  // namespace zk::ui
