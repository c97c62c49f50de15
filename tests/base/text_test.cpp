/*
 * Runs clean_text over a table of inputs and flags, once on a std::string and once on a writable
 * character buffer, and expects the same text from both.
 */
#include "base/text.h"
#include "support/table_cases.h"

#include <gtest/gtest.h>

#include <string>

namespace zant {
namespace {

struct CleanCase {
  const char* in;
  int flags;
  const char* out;
};

// The flags are bits that combine: 0x02 strips leading blanks, 0x04 trailing ones, and 0x06 both.
// 0x10 protects quoted parts from the other steps: 0x08 alone squeezes 'x  y' to 'x y', while 0x18
// leaves it as it is.
constexpr CleanCase CASES[] = {
    {"  a b\t c  ", 0, "  a b\t c  "},
    {"  a b\t c  ", 0x01, "abc"},
    {" \t a b  ", 0x02, "a b  "},
    {"  a b \t ", 0x04, "  a b"},
    {"  a b \t ", 0x06, "a b"},
    {"a  \t b\n\nc", 0x08, "a b c"},
    {"  a  b  ", 0x0E, "a b"},
    {"a 'x  y' \"p  q\"  b", 0x11, "a'x  y'\"p  q\"b"},
    {"a 'x  y'  b", 0x08, "a 'x y' b"},
    {"a 'x  y'  b", 0x18, "a 'x  y' b"},
    {"it's  here", 0x18, "it's here"},  // a lone quote is an ordinary character
    {"ab 'cd' Ef", 0x30, "AB 'cd' EF"},
    {"AB 'CD' eF", 0x50, "ab 'CD' ef"},
    {"aBc", 0x20, "ABC"},
    {"aBc", 0x40, "abc"},
    {"abc \t\r\n", 0x84, "abc"},
    {"a\tb\x01" "c\x7f", 0x80, "abc"},  // a TAB inside is removed, not replaced
    {"a\tb", 0x88, "ab"},
    {"x\x01y", 0x08, "x\x01y"},  // control characters stay without 0x80
    {"   ", 0x06, ""},
    {"", 0xFF, ""},
    {"\vA\fb", 0x01, "Ab"},
};

TEST(CleanText, FlagCases) {
  test::for_each_case(CASES, [](const auto& c) { return std::string("\"") + c.in + "\" flags " + std::to_string(c.flags); }, [&](const auto& c) {
    std::string s = c.in;
    EXPECT_EQ(clean_text(s, c.flags), c.out);
    std::string buffer = c.in;
    // The buffer form gets no length, so the copy needs its own terminating zero.
    std::vector<char> raw(buffer.begin(), buffer.end());
    raw.push_back('\0');
    EXPECT_STREQ(clean_text(raw.data(), c.flags), c.out);
  });
}

}  // namespace
}  // namespace zant
