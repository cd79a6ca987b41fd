/*
 * Sets Qt's icon text for the window. On X11 it then also writes WM_ICON_NAME through xcb and
 * flushes the request; without an X11 connection it stops after the icon text.
 */
#include "ui/icon_name.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace zk::ui {

void SetIconName(QWidget& window, const QString& name) {
  window.setWindowIconText(name);
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return;
  xcb_connection_t* connection = x11->connection();
  // winId() creates the native window when it does not exist yet.
  const auto id = static_cast<xcb_window_t>(window.winId());
  const bool latin1 = std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 256; });
  xcb_atom_t type = XCB_ATOM_STRING;
  if (!latin1) {
    static constexpr char kUtf8[] = "UTF8_STRING";
    // An interned atom's reply must be freed by the caller. With no reply, the property is not
    // written.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kUtf8 - 1, kUtf8), nullptr);
    if (!reply) return;
    type = reply->atom;
    std::free(reply);
  }
  const QByteArray bytes = latin1 ? name.toLatin1() : name.toUtf8();
  // The property has 8-bit format, so its length is the byte count.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_ICON_NAME, type, 8,
                      static_cast<uint32_t>(bytes.size()), bytes.constData());
  xcb_flush(connection);
}

}  // namespace zk::ui
