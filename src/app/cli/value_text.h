#pragma once
// Table values as a terminal shows them: text in UTF-8 (converted from the
// table's code page), dates as YYYY-MM-DD, timestamps as YYYY-MM-DD
// hh:mm:ss, times as hh:mm:ss, decimals exactly, memos as their text and
// other blobs as their size; and as JSON values.

#include <nlohmann/json.hpp>
#include <string>

#include "paradox/paradox.h"

namespace travesa::cli {

// Empty for no value.
std::string ValueText(const paradox::Value& value, int code_page = 1252);
// null for no value; numbers and logicals as themselves, the rest as text.
nlohmann::json ValueJson(const paradox::Value& value, int code_page = 1252);

}  // namespace travesa::cli
