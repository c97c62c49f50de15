/*
 * Feeds byte strings to a KeyDecoder and compares the key events that come out. Times are plain
 * numbers in milliseconds passed to feed and advance, so no test waits on a real clock. Most tests
 * go through decode_all; those about split input or delays call feed and advance themselves and
 * read the result with drain. The locale charset and the node code page live outside the decoder,
 * so a test that changes one sets it again at its end.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "base/codepage.h"
#include "base/locale_text.h"
#include "kit/keys.h"
#include "term/term_input.h"
#include "support/table_cases.h"

namespace zant {
namespace {

std::vector<KeyEvent> drain(KeyDecoder& d) {
  std::vector<KeyEvent> out;
  KeyEvent k;
  while (d.next(k)) out.push_back(k);
  return out;
}

// Feeds bytes at time 0 and lets every wait run out.
std::vector<KeyEvent> decode_all(KeyDecoder& d, const std::string& bytes) {
  d.feed(bytes, 0);
  // Settles input that is still waiting for more bytes, such as a lone Esc, before the keys are
  // read.
  d.advance(1000);
  return drain(d);
}

// Turns a key list into one string, so a single comparison covers order, count and both fields:
// {'a', 30} gives "(97,30)", and no keys give "".
std::string describe(const std::vector<KeyEvent>& keys) {
  std::string s;
  for (const KeyEvent& k : keys) s += "(" + std::to_string(k.ch) + "," + std::to_string(k.scan) + ")";
  return s;
}

struct SequenceCase {
  const char* bytes;
  std::vector<KeyEvent> keys;
};

// Holds for F1 to F10 only: F(5) is scan code 63 and F(10) is 68. F11 and F12 do not follow on, so
// the table below spells them out as 133 and 134.
constexpr KeyEvent F(int n) { return KeyEvent{0, static_cast<std::uint8_t>(58 + n)}; }

TEST(KeyDecoder, TerminalSequencesBecomePcKeys) {
  using namespace keys;
  const SequenceCase CASES[] = {
      // cursor keys in both cursor modes, xterm, vt220, rxvt and Linux console forms
      {"\x1b[A", {UP}}, {"\x1b[B", {DOWN}}, {"\x1b[C", {RIGHT}}, {"\x1b[D", {LEFT}},
      {"\x1bOA", {UP}}, {"\x1bOB", {DOWN}}, {"\x1bOC", {RIGHT}}, {"\x1bOD", {LEFT}},
      {"\x1b[H", {HOME}}, {"\x1bOH", {HOME}}, {"\x1b[1~", {HOME}}, {"\x1b[7~", {HOME}},
      {"\x1b[F", {END}}, {"\x1bOF", {END}}, {"\x1b[4~", {END}}, {"\x1b[8~", {END}},
      {"\x1b[5~", {PGUP}}, {"\x1b[6~", {PGDN}}, {"\x1b[2~", {INS}}, {"\x1b[3~", {DEL}},
      {"\x1b[1;5D", {CTRL_LEFT}}, {"\x1b[1;5C", {CTRL_RIGHT}}, {"\x1bOd", {CTRL_LEFT}}, {"\x1bOc", {CTRL_RIGHT}},
      {"\x1b[1;5H", {CTRL_HOME}}, {"\x1b[1;5F", {CTRL_END}}, {"\x1b[7^", {CTRL_HOME}}, {"\x1b[8^", {CTRL_END}},
      {"\x1b[Z", {SHIFT_TAB}},
      {"\x1bOP", {F1}}, {"\x1bOQ", {F2}}, {"\x1bOR", {F3}}, {"\x1bOS", {F4}},
      {"\x1b[11~", {F1}}, {"\x1b[12~", {F2}}, {"\x1b[[A", {F1}}, {"\x1b[[C", {F3}},
      {"\x1b[15~", {F(5)}}, {"\x1b[17~", {F(6)}}, {"\x1b[21~", {F10}},
      {"\x1b[23~", {KeyEvent{0, 133}}}, {"\x1b[24~", {KeyEvent{0, 134}}},
      // the keypad in application mode: only these are grey minus, grey plus, keypad Enter
      {"\x1bOM", {KP_ENTER}}, {"\x1bOm", {GREY_MINUS}}, {"\x1bOk", {GREY_PLUS}},
      // modifiers nobody asks for fall back to the plain key
      {"\x1b[1;2A", {UP}}, {"\x1b[3;5~", {DEL}}, {"\x1b[1;3H", {HOME}},
      // unknown sequences vanish instead of typing their bytes
      {"\x1b[99~", {}}, {"\x1b[200~", {}}, {"\x1b[?1;2c", {}},
      // several keys in one read
      {"\x1b[A\x1b[B", {UP, DOWN}}, {"\x1b\x1b[A", {ESC, UP}}, {"a\x1bOPb", {{'a', 30}, F1, {'b', 48}}},
  };
  test::for_each_case(CASES, [](const auto& c) { return describe(c.keys); }, [&](const auto& c) {
    KeyDecoder d;
    EXPECT_EQ(describe(decode_all(d, c.bytes)), describe(c.keys));
  });
}

// The scan code names the key and not the character, so a and A both carry 30. A control byte
// keeps its value and takes its letter's scan code: 0x1a is {26, 44}, 44 being the Z key.
TEST(KeyDecoder, SingleBytesCarryUsKeyboardScanCodes) {
  using namespace keys;
  const SequenceCase CASES[] = {
      {"\r", {ENTER}}, {"\t", {TAB}}, {"\x7f", {BACKSPACE}}, {"\x08", {BACKSPACE}},
      {"a", {{'a', 30}}}, {"A", {{'A', 30}}}, {"1", {{'1', 2}}}, {" ", {{' ', 57}}},
      // menus and the colour editor match these by character and scan code together
      {"b", {{'b', 48}}}, {"m", {{'m', 50}}}, {"M", {{'M', 50}}}, {"-", {{'-', 12}}}, {"+", {{'+', 13}}},
      {"\x0c", {CTRL_L}}, {"\x03", {{3, 46}}}, {"\x1a", {{26, 44}}}, {"\x13\x11", {{19, 31}, {17, 16}}},
      {"\x00", {}},
  };
  test::for_each_case(CASES, [](const auto& c) { return describe(c.keys); }, [&](const auto& c) {
    KeyDecoder d;
    // strlen stops at a NUL and would give 0 for "\x00", so that case gets length 1 and the byte
    // really reaches the decoder.
    EXPECT_EQ(describe(decode_all(d, std::string(c.bytes, c.bytes[0] ? std::strlen(c.bytes) : 1))), describe(c.keys));
  });
}

TEST(KeyDecoder, EscWithALetterIsAltAndWithADigitAFunctionKey) {
  // Alt keys have character 0 and the letter's scan code, the same for x and X. Some literals are
  // split because a hex escape takes in every hex digit after it: "\x1b1" would be one escape, not
  // Esc and 1.
  const SequenceCase CASES[] = {
      {"\x1bx", {{0, 45}}}, {"\x1bX", {{0, 45}}}, {"\x1b" "a", {{0, 30}}},
      {"\x1b" "1", {keys::F1}}, {"\x1b" "3", {keys::F3}}, {"\x1b" "0", {keys::F10}},
      {"\x1b-", {keys::ESC, {'-', 12}}},
  };
  test::for_each_case(CASES, [](const auto& c) { return c.bytes; }, [&](const auto& c) {
    KeyDecoder d;
    EXPECT_EQ(describe(decode_all(d, c.bytes)), describe(c.keys));
  });
}

TEST(KeyDecoder, Utf8TextArrivesAsCodePage437) {
  // Characters beyond ASCII carry scan code 0. A valid character without a code gives REFUSED,
  // while broken UTF-8 gives no key and leaves the a after it intact.
  const SequenceCase CASES[] = {
      {"\xc3\xa9", {{0x82, 0}}},      // é
      {"\xc3\x9c", {{0x9A, 0}}},      // Ü
      {"\xe2\x96\x92", {{177, 0}}},   // ▒
      {"\xe2\x82\xac", {keys::REFUSED}},  // € has no code: refused (the backend beeps)
      {"\xc3", {}},                   // half a character
      {"\xff" "a", {{'a', 30}}},      // not UTF-8 at all
  };
  test::for_each_case(CASES, [](const auto& c) { return c.bytes; }, [&](const auto& c) {
    KeyDecoder d;
    EXPECT_EQ(describe(decode_all(d, c.bytes)), describe(c.keys));
  });
}

TEST(KeyDecoder, Latin1TerminalTextArrivesAsCodePage437) {
  std::array<char32_t, 128> latin1{};
  // Latin-1 bytes equal their code points: 0xE9 is entry 0x69, which holds U+00E9, and that is
  // 0x82 in CP437.
  for (std::size_t i = 0; i < latin1.size(); ++i) latin1[i] = static_cast<char32_t>(0x80 + i);
  set_locale_charset(false, latin1);
  KeyDecoder d({}, DEFAULT_ESC_DELAY_MS, false);
  EXPECT_EQ(describe(decode_all(d, "\xe9\xfc")), describe({{0x82, 0}, {0x81, 0}}));
  // In the C locale no byte above 127 is a character: each is refused, none stored.
  set_locale_charset(false);
  KeyDecoder c({}, DEFAULT_ESC_DELAY_MS, false);
  EXPECT_EQ(describe(decode_all(c, "\xe9" "a")), describe({keys::REFUSED, {'a', 30}}));
  // The tests around this one expect UTF-8. An ASSERT that failed above would return before this
  // line; EXPECT does not.
  set_locale_charset(true);
}

TEST(KeyDecoder, Utf8TextArrivesInTheNodesCodePage) {
  const SequenceCase CASES[] = {
      {"\xd0\x98\xd0\xb2", {{0x88, 0}, {0xA2, 0}}},  // Ив
      {"\xc3\xbc", {keys::REFUSED}},                 // ü: CP866 has none
      {"\xe2\x95\x94", {{0xC9, 0}}},                 // ╔ where CP437 has it
  };
  set_node_codepage(CodePage::Cp866);
  test::for_each_case(CASES, [](const auto& c) { return c.bytes; }, [&](const auto& c) {
    KeyDecoder d;
    EXPECT_EQ(describe(decode_all(d, c.bytes)), describe(c.keys));
  });
  // Left at CP866, the é and Ü cases of the CP437 test would no longer hold.
  set_node_codepage(CodePage::Cp437);
}

TEST(KeyDecoder, SequenceSplitAcrossReadsWithinTheDelay) {
  KeyDecoder d;
  d.feed("\x1b[", 0);
  d.advance(DEFAULT_ESC_DELAY_MS / 2);
  EXPECT_FALSE(d.has_key());
  d.feed("1;5", DEFAULT_ESC_DELAY_MS / 2 + 1);
  d.feed("D", DEFAULT_ESC_DELAY_MS - 1);
  // No advance is needed here: the D completes the sequence, so the key is ready at once.
  EXPECT_EQ(describe(drain(d)), describe({keys::CTRL_LEFT}));
}

struct TimingCase {
  const char* what;
  int esc_delay;
  // Counted from the Esc, not from time 0.
  std::int64_t second_byte_at;  // -1: none
  std::vector<KeyEvent> keys;
};

TEST(KeyDecoder, EscAloneOnlyAfterTheDelay) {
  const TimingCase CASES[] = {
      {"x 10 ms after Esc", 25, 10, {{0, 45}}},
      {"x 24 ms after Esc", 25, 24, {{0, 45}}},
      {"x 30 ms after Esc", 25, 30, {keys::ESC, {'x', 45}}},
      {"Esc and nothing", 25, -1, {keys::ESC}},
      {"x 60 ms after Esc, ESCDELAY 100", 100, 60, {{0, 45}}},
      {"x 150 ms after Esc, ESCDELAY 100", 100, 150, {keys::ESC, {'x', 45}}},
  };
  test::for_each_case(CASES, [](const auto& c) { return c.what; }, [&](const auto& c) {
    KeyDecoder d({}, c.esc_delay);
    d.feed("\x1b", 1000);
    // Guards the dereference below. Inside the lambda a failed ASSERT leaves only the current
    // case.
    ASSERT_TRUE(d.deadline().has_value());
    EXPECT_EQ(*d.deadline(), 1000 + c.esc_delay);
    d.advance(1000 + c.esc_delay - 1);
    EXPECT_FALSE(d.has_key());
    if (c.second_byte_at >= 0) {
      // With a delay of 25 the deadline is 1025. An x at 1030 comes with no advance in between, so
      // feed itself has to release the Esc before it takes the x.
      d.feed("x", 1000 + c.second_byte_at);
    } else {
      d.advance(1000 + c.esc_delay);
    }
    d.advance(5000);
    EXPECT_EQ(describe(drain(d)), describe(c.keys));
    EXPECT_FALSE(d.deadline().has_value());
  });
}

TEST(KeyDecoder, CharacterSplitAcrossReadsWithinTheDelay) {
  KeyDecoder d;
  d.feed("\xc3", 0);
  d.advance(10);
  EXPECT_FALSE(d.has_key());
  d.feed("\xa9", 12);
  EXPECT_EQ(describe(drain(d)), describe({{0x82, 0}}));
  EXPECT_FALSE(d.deadline().has_value());
}

TEST(KeyDecoder, CharacterWhoseRestNeverComesIsDroppedAfterTheDelay) {
  // Without this the caller's wait would time out at once for ever (a busy loop).
  KeyDecoder d;
  d.feed("\xe2\x96", 0);
  ASSERT_TRUE(d.deadline().has_value());
  // The deadline itself already counts as run out: bytes fed at 0 are gone at exactly the delay.
  d.advance(DEFAULT_ESC_DELAY_MS);
  EXPECT_FALSE(d.has_key());
  EXPECT_FALSE(d.deadline().has_value());
  d.feed("a", 30);
  EXPECT_EQ(describe(drain(d)), describe({{'a', 30}}));
}

TEST(KeyDecoder, EscDelayComesFromEscdelay) {
  EXPECT_EQ(esc_delay_from_env(nullptr), 20);
  EXPECT_EQ(esc_delay_from_env(""), 20);
  EXPECT_EQ(esc_delay_from_env("100"), 100);
  // Zero is a valid setting; unset, empty, non-numeric and negative values fall back to 20.
  EXPECT_EQ(esc_delay_from_env("0"), 0);
  EXPECT_EQ(esc_delay_from_env("fast"), 20);
  EXPECT_EQ(esc_delay_from_env("-5"), 20);
}

TEST(KeyDecoder, TerminfoSequencesAreKnownToo) {
  // The Linux console's Shift-Tab, and an entry that gives a built-in sequence another key.
  KeyDecoder d({{"\x1b\t", keys::SHIFT_TAB}, {"\x1b[4~", keys::DEL}, {"\x7f", keys::DEL}});
  EXPECT_EQ(describe(decode_all(d, "\x1b\t\x1b[4~\x7f")), describe({keys::SHIFT_TAB, keys::DEL, keys::BACKSPACE}));
}

TEST(KeyDecoder, DiscardDropsKeysAndUnfinishedInput) {
  KeyDecoder d;
  d.feed("ab\x1b[", 0);
  // Counts the finished keys a and b, not the open sequence. That has to go too, or the A fed next
  // would complete "\x1b[A" and arrive as UP.
  EXPECT_EQ(d.discard(), 2);
  d.feed("A", 1);
  EXPECT_EQ(describe(drain(d)), describe({{'A', 30}}));
}

}  // namespace
}  // namespace zant
