#include "base/codepage.h"

#include <gtest/gtest.h>

#include <string>

#include "base/cp437.h"
#include "base/locale_text.h"
#include "support/table_cases.h"

namespace zant {
namespace {

// Each code page's upper half, 0x80 to 0xFF, as a DOS character chart shows it (0xFF and,
// in CP850, 0xF0 are the no-break space and the soft hyphen).
struct Chart {
  CodePage page;
  const char* upper;
};
const Chart CHARTS[] = {
    {CodePage::Cp437,
     "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
     "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0"},
    {CodePage::Cp850,
     "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜø£Ø×ƒáíóúñÑªº¿®¬½¼¡«»░▒▓│┤ÁÂÀ©╣║╗╝¢¥┐"
     "└┴┬├─┼ãÃ╚╔╩╦╠═╬¤ðÐÊËÈıÍÎÏ┘┌█▄¦Ì▀ÓßÔÒõÕµþÞÚÛÙýÝ¯´\u00AD±‗¾¶§÷¸°¨·¹³²■\u00A0"},
    {CodePage::Cp866,
     "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмноп░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
     "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀рстуфхцчшщъыьэюяЁёЄєЇїЎў°∙·√№¤■\u00A0"},
};

// Every upper byte of each code page shows the chart's character, and that character
// comes back as the same byte, through code points and through UTF-8.
TEST(CodePage, EveryUpperByteBothWays) {
  for (const Chart& chart : CHARTS) {
    SCOPED_TRACE(codepage_name(chart.page));
    const std::string upper = chart.upper;
    std::size_t pos = 0;
    for (int b = 0x80; b < 0x100; ++b) {
      SCOPED_TRACE(b);
      char32_t expected = 0;
      const std::size_t length = utf8_decode(upper, pos, &expected);
      ASSERT_GT(length, 0U);
      const auto byte = static_cast<std::uint8_t>(b);
      EXPECT_EQ(codepage_to_unicode(chart.page, byte), expected);
      EXPECT_EQ(codepage_glyph_utf8(chart.page, byte), upper.substr(pos, length));
      const auto back = unicode_to_codepage(chart.page, expected);
      ASSERT_TRUE(back);
      EXPECT_EQ(*back, byte);
      pos += length;
    }
    EXPECT_EQ(pos, upper.size());
    // The lower half is the PC's in all three: the pictures of the control codes and ASCII.
    for (int b = 1; b < 0x80; ++b) EXPECT_EQ(codepage_to_unicode(chart.page, static_cast<std::uint8_t>(b)), cp437_to_unicode(static_cast<std::uint8_t>(b)));
  }
}

TEST(CodePage, TextBothWaysAndWhatAPageLacks) {
  struct Case {
    CodePage page;
    std::string utf8;
    std::string bytes;  // in the code page ('?' for what it lacks)
    bool exact;
  };
  const Case CASES[] = {
      {CodePage::Cp437, "Jürgen Müller", "J\x81rgen M\x81ller", true},
      {CodePage::Cp850, "Jürgen Müller ø", "J\x81rgen M\x81ller \x9B", true},
      {CodePage::Cp866, "Станция Иван", "\x91\xE2\xA0\xAD\xE6\xA8\xEF \x88\xA2\xA0\xAD", true},
      {CodePage::Cp437, "Станция Иван", "??????? ????", false},  // CP437 has no Cyrillic
      {CodePage::Cp866, "Jürgen", "J?rgen", false},               // nor CP866 the umlaut
      {CodePage::Cp850, "╒═╕", "?\xCD?", false},                  // CP850 lacks mixed corners
      {CodePage::Cp437, "x€y", "x?y", false},
      {CodePage::Cp437, "x\xE2\x94", "x??", false},  // a cut-off sequence
      {CodePage::Cp866, "tab\there", "tab\there", true},
      {CodePage::Cp437, "a♪b◙c⌂", "a?b?c?", false},  // pictures of CR, LF and DEL are no text
  };
  test::for_each_case(CASES, [](const auto& c) { return c.utf8; }, [&](const auto& c) {
    bool exact = !c.exact;
    EXPECT_EQ(utf8_to_codepage(c.page, c.utf8, &exact), c.bytes);
    EXPECT_EQ(exact, c.exact);
    if (c.exact) {
      EXPECT_EQ(codepage_to_utf8(c.page, c.bytes), c.utf8);
    }
  });
  EXPECT_FALSE(unicode_to_codepage(CodePage::Cp437, U'Ж'));
  EXPECT_FALSE(unicode_to_codepage(CodePage::Cp866, U'ü'));
  EXPECT_FALSE(unicode_to_codepage(CodePage::Cp850, U'√'));
  EXPECT_EQ(codepage_for_utf8("Иван"), CodePage::Cp866);
  EXPECT_EQ(codepage_for_utf8("Ø"), CodePage::Cp850);
  EXPECT_EQ(codepage_for_utf8("ü"), CodePage::Cp437);
  EXPECT_EQ(codepage_for_utf8("ü Иван"), std::nullopt);
}

TEST(CodePage, NamesOnTheCommandLine) {
  EXPECT_EQ(codepage_from_name("850"), CodePage::Cp850);
  EXPECT_EQ(codepage_from_name("cp866"), CodePage::Cp866);
  EXPECT_EQ(codepage_from_name("CP437"), CodePage::Cp437);
  EXPECT_EQ(codepage_from_name("1251"), std::nullopt);
  EXPECT_EQ(codepage_from_name("cp"), std::nullopt);
  EXPECT_EQ(codepage_from_name(""), std::nullopt);
  EXPECT_STREQ(codepage_number(CodePage::Cp866), "866");
}

// The frame characters each page draws: CP437 and CP866 have every line of the PC; CP850
// draws each mixed single/double corner and tee with the line of its horizontal stroke.
TEST(CodePage, FramesDrawnWithTheLinesAPageKeeps) {
  struct Case {
    std::uint8_t cp437;
    std::uint8_t cp850;
  };
  const Case MIXED[] = {
      {0xB5, 0xB9}, {0xB6, 0xB4}, {0xB7, 0xBF}, {0xB8, 0xBB}, {0xBD, 0xD9}, {0xBE, 0xBC}, {0xC6, 0xCC},
      {0xC7, 0xC3}, {0xCF, 0xCA}, {0xD0, 0xC1}, {0xD1, 0xCB}, {0xD2, 0xC2}, {0xD3, 0xC0}, {0xD4, 0xC8},
      {0xD5, 0xC9}, {0xD6, 0xDA}, {0xD7, 0xC5}, {0xD8, 0xCE}, {0xDD, 0xDB}, {0xDE, 0xDB},
  };
  for (int b = 0xB0; b <= 0xDF; ++b) {
    SCOPED_TRACE(b);
    const auto byte = static_cast<std::uint8_t>(b);
    EXPECT_EQ(nearest_frame_char(CodePage::Cp437, byte), byte);
    EXPECT_EQ(nearest_frame_char(CodePage::Cp866, byte), byte);
    EXPECT_EQ(codepage_to_unicode(CodePage::Cp866, byte), cp437_to_unicode(byte));
    const std::uint8_t drawn = nearest_frame_char(CodePage::Cp850, byte);
    // Whatever CP850 draws is a line or shade of CP437 at the same code.
    EXPECT_EQ(codepage_to_unicode(CodePage::Cp850, drawn), cp437_to_unicode(drawn));
    bool mixed = false;
    for (const Case& c : MIXED) {
      if (c.cp437 == byte) {
        EXPECT_EQ(drawn, c.cp850);
        mixed = true;
      }
    }
    if (!mixed) {
      EXPECT_EQ(drawn, byte);
    }
  }
  // The shades of the desktop and the check mark's code.
  for (const std::uint8_t b : {0xB0, 0xB1, 0xB2})
    EXPECT_EQ(codepage_to_unicode(CodePage::Cp850, b), cp437_to_unicode(b));
}

TEST(CodePage, FileEncodingDecidedByItsBytes) {
  struct Case {
    std::string bytes;
    TextEncoding expected;
  };
  const Case CASES[] = {
      {"Sysop Jo\r\n", TextEncoding::CodePage},                  // ASCII: the node's code page
      {"Sysop J\xC3\xBCrgen\r\n", TextEncoding::Utf8},             // ü in UTF-8
      {"Sysop J\x81rgen\r\n", TextEncoding::CodePage},             // ü in CP437
      {"\xEF\xBB\xBFSysop Jo\r\n", TextEncoding::Utf8},            // a byte order mark
      {"A \xC3\xBC\nB \x81\n", TextEncoding::CodePage},           // UTF-8 broken further on
      {"System \x91\xE2\xA0\xAD\xE6\xA8\xEF", TextEncoding::CodePage},  // CP866
  };
  test::for_each_case(CASES, [](const auto& c) { return c.bytes; }, [&](const auto& c) {
    EXPECT_EQ(detect_text_encoding(c.bytes), c.expected);
  });
}

TEST(LocaleText, CellsAndNamesOnTheDisk) {
  const CodePage saved = node_codepage();
  set_locale_charset(true);
  set_node_codepage(CodePage::Cp437);
  EXPECT_EQ(cells_to_locale("ausg\x84nge/"), "ausgänge/");
  EXPECT_EQ(locale_to_cells("B\xC3\xBC" "cher.zip"), "B\x81" "cher.zip");
  bool exact = true;
  EXPECT_EQ(locale_to_cells("Иван", &exact), "????");
  EXPECT_FALSE(exact);
  EXPECT_EQ(locale_to_cells("bad\xFF", &exact), "bad?");
  EXPECT_FALSE(exact);
  // A file's text: UTF-8 passes through; the code page's is converted.
  EXPECT_EQ(text_to_locale("Иван/", TextEncoding::Utf8), "Иван/");
  EXPECT_EQ(text_to_locale("ausg\x84nge/", TextEncoding::CodePage), "ausgänge/");
  set_node_codepage(CodePage::Cp866);
  EXPECT_EQ(cells_to_locale("\x88\xA2\xA0\xAD"), "Иван");
  // A Latin-1 locale: ü is 0xFC; a character it lacks leaves the name as it stands.
  std::array<char32_t, 128> latin1{};
  for (std::size_t i = 0; i < latin1.size(); ++i) latin1[i] = static_cast<char32_t>(0x80 + i);
  set_locale_charset(false, latin1);
  set_node_codepage(CodePage::Cp437);
  EXPECT_EQ(cells_to_locale("B\x81" "cher"), "B\xFC" "cher");
  EXPECT_EQ(cells_to_locale("a\xB1" "b"), "a\xB1" "b");
  EXPECT_EQ(locale_to_cells("B\xFC" "cher"), "B\x81" "cher");
  EXPECT_EQ(text_to_locale("J\xC3\xBCrgen", TextEncoding::Utf8), "J\xFCrgen");
  // The C locale: no byte above 127 is a character.
  set_locale_charset(false);
  EXPECT_EQ(locale_to_cells("B\xFC", &exact), "B?");
  EXPECT_FALSE(exact);
  set_locale_charset(true);
  set_node_codepage(saved);
}

}  // namespace
}  // namespace zant
