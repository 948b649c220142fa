/*
 * Checks how "%s" placeholders in a message are filled: WithName puts one name in the first,
 * WithNames takes a list and fills them from left to right. Placeholders left without a name stay
 * as they are, and names left over are dropped.
 */
#include "base/message_text.h"

#include <gtest/gtest.h>

namespace travesa::base {
namespace {

TEST(WithName, PutsTheNameInTheFirstPlaceholderOnly) {
  EXPECT_EQ(WithName("Can not open %s", "/x/db.qrw"), "Can not open /x/db.qrw");
  EXPECT_EQ(WithName("El archivo %s est\xC3\xA1 vac\xC3\xADo", "a.qrw"),
            "El archivo a.qrw est\xC3\xA1 vac\xC3\xADo");
  EXPECT_EQ(WithName("sin nombre", "a.qrw"), "sin nombre");
  EXPECT_EQ(WithName("%s y %s", "a"), "a y %s");
}

TEST(WithNames, FillsThePlaceholdersInOrderAndLeavesTheNamesAlone) {
  struct Case {
    const char* pattern;
    std::initializer_list<std::string_view> names;
    const char* text;
  };
  // The last pattern ends in a percent sign with no "s" after it, which is plain text and takes no
  // name.
  const Case cases[] = {
      {"La tabla \"%s\" no tiene la columna \"%s\".",
       {"Nut.DB", "Orden"},
       "La tabla \"Nut.DB\" no tiene la columna \"Orden\"."},
      {"%s%s", {"a", "b"}, "ab"},
      {"%s: %s", {"100%s", "b"}, "100%s: b"},  // a name's "%s" is not a placeholder
      {"%s de %s", {"uno", "dos", "tres"}, "uno de dos"},
      {"%s de %s", {}, "%s de %s"},
      {"100%", {"a"}, "100%"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithNames(c.pattern, c.names), c.text) << c.pattern;
}

}  // namespace
}  // namespace travesa::base
