// The name a panel shows for a minimised window.
#pragma once

#include <QString>

class QWidget;

namespace zk::ui {

// Sets the icon name of the top-level `window`: Qt's own icon text
// (_NET_WM_ICON_NAME) and, on X11, also the ICCCM WM_ICON_NAME that older
// panels and window managers read (Latin-1 where the name allows it, else
// UTF-8). Creates the native window if it does not exist yet. Elsewhere only
// the icon text is set.
//   SetIconName(form, "zemitron-kalkulator") -> WM_ICON_NAME "zemitron-kalkulator"
void SetIconName(QWidget& window, const QString& name);

}  // namespace zk::ui
