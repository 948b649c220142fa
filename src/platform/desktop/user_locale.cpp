#include "platform/desktop/user_locale.h"

#include <QDate>
#include <QLocale>

#include "base/local_date.h"

namespace travesa::platform {

UserLocale UserLocale::FromSystem() {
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

std::string UserLocale::FormatDate(int year, int month, int day) const {
  return QDate(year, month, day).toString(QString::fromStdString(short_date_format)).toStdString();
}

std::string UserLocale::Today() const {
  const base::CivilDate today = base::LocalToday();
  return FormatDate(today.year, today.month, today.day);
}

}  // namespace travesa::platform
