// The text helpers the pages share: case for ASCII letters only, blanks and
// tabs only, and numbers read as atoi reads them without wrapping round.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "pages/text.h"

namespace {

TEST(PageText, CaseTouchesOnlyAsciiLetters) {
  EXPECT_EQ(UpperCase("dos=high,umb \xe4\xfc-1"), "DOS=HIGH,UMB \xe4\xfc-1");
  const struct {
    const char *a, *b;
    bool equal, starts, contains;
  } cases[] = {
      {"Absolute", "ABSOLUTE", true, true, true},
      {"ABSOLUTE ", "absolute", false, true, true},
      {"\xe4", "\xc4", false, false, false},  // a-umlaut is no letter here
      {"/lazy:OFF", "LAZY:off", false, false, true},
      {"LAZY", "LAZY:OFF", false, false, false},
      {"x", "", false, true, true},
  };
  for (auto c : cases) {
    EXPECT_EQ(EqualsNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(StartsWithNoCase(c.a, c.b), c.starts) << c.a << " / " << c.b;
    EXPECT_EQ(ContainsNoCase(c.a, c.b), c.contains) << c.a << " / " << c.b;
  }
}

TEST(PageText, TrimBlanksTakesBlanksAndTabsOnly) {
  EXPECT_EQ(TrimBlanks(" \t LW \t"), "LW");
  EXPECT_EQ(TrimBlanks("\rLW\n"), "\rLW\n");
  EXPECT_EQ(TrimBlanks(" a b "), "a b");
  EXPECT_EQ(TrimBlanks(" \t "), "");
}

TEST(PageText, AtoiValueReadsTheLeadingNumber) {
  const struct {
    const char *text;
    long long value;
  } cases[] = {
      {"255", 255},
      {" \t\n\v\f\r42x", 42},
      {"+7", 7},
      {"-12", -12},
      {"1 2", 1},
      {"abc", 0},
      {"", 0},
      {"- 5", 0},
      {"\xa0" "9", 0},  // no blank outside ASCII
      // Held at a bound, never wrapped round to a small or negative value.
      {"99999999999999999999999", 1'000'000'000'000},
      {"-99999999999999999999999", -1'000'000'000'000},
  };
  for (auto c : cases) EXPECT_EQ(AtoiValue(c.text), c.value) << c.text;
}

TEST(PageText, ValueOrGivesTheDefaultForNoneAndEmpty) {
  EXPECT_EQ(ValueOr(std::nullopt, "30"), "30");
  EXPECT_EQ(ValueOr(std::string(), "30"), "30");
  EXPECT_EQ(ValueOr(std::string(" "), "30"), " ");
}

}  // namespace
