/*
 * Turns an executable path into a title: the last path segment, cut at its first full stop, lower
 * case after the first character.
 */
#include "ui/application_title.h"

namespace zk::ui {

QString ApplicationTitleFromPath(const QString& path) {
  QString name = path.left(kTitleLimit);
  name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
  const qsizetype stop = name.indexOf(QLatin1Char('.'));
  if (stop >= 0) name.truncate(stop);
  if (name.size() > 1) name = name.left(1) + name.mid(1).toLower();
  return name;
}

}  // namespace zk::ui
