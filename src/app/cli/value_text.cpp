#include "cli/value_text.h"

#include <chrono>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "base/cp1252.h"

namespace travesa::cli {
namespace {

constexpr std::int64_t kMillisecondsPerDay = 86'400'000;

// Days counted from 1 January 0001 as day 1.
std::string FormatDate(std::int64_t days) {
  using namespace std::chrono;
  const year_month_day date{sys_days{year{1} / January / 1} + std::chrono::days{days - 1}};
  std::ostringstream out;
  out << std::setfill('0') << std::setw(4) << static_cast<int>(date.year()) << '-' << std::setw(2)
      << static_cast<unsigned>(date.month()) << '-' << std::setw(2) << static_cast<unsigned>(date.day());
  return out.str();
}

std::string FormatTimestamp(double milliseconds) {
  const auto total = static_cast<std::int64_t>(std::llround(milliseconds));
  const std::int64_t seconds = (total % kMillisecondsPerDay) / 1000;
  std::ostringstream out;
  out << FormatDate(total / kMillisecondsPerDay) << ' ' << std::setfill('0') << std::setw(2) << seconds / 3600 << ':'
      << std::setw(2) << seconds / 60 % 60 << ':' << std::setw(2) << seconds % 60;
  return out.str();
}

}  // namespace

std::string ValueText(const paradox::Value& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(std::int64_t v) const { return std::to_string(v); }
    std::string operator()(double v) const {
      std::ostringstream out;
      out << std::setprecision(15) << v;
      return out.str();
    }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(const std::string& v) const { return base::Cp1252ToUtf8(v); }
    std::string operator()(paradox::Date v) const { return FormatDate(v.days); }
    std::string operator()(paradox::Timestamp v) const { return FormatTimestamp(v.milliseconds); }
  };
  return std::visit(Visitor{}, value);
}

nlohmann::json ValueJson(const paradox::Value& value) {
  if (paradox::IsNull(value)) return nullptr;
  if (const auto* v = std::get_if<std::int64_t>(&value)) return *v;
  if (const auto* v = std::get_if<double>(&value)) return *v;
  if (const auto* v = std::get_if<bool>(&value)) return *v;
  return ValueText(value);
}

}  // namespace travesa::cli
