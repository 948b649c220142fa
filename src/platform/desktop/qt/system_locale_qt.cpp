#include <QLocale>

#include "platform/desktop/system_locale.h"

namespace travesa::platform {

UserLocale SystemUserLocale() {
  const QLocale system = QLocale::system();
  UserLocale locale;
  const QString point = system.decimalPoint();
  // A separator outside ASCII cannot be written into a single-byte file;
  // such locales keep the point.
  if (point.size() == 1 && point[0].unicode() < 0x80) {
    locale.decimal_separator = static_cast<char>(point[0].unicode());
  }
  locale.short_date_format = system.dateFormat(QLocale::ShortFormat).toStdString();
  return locale;
}

}  // namespace travesa::platform
