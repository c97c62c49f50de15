#pragma once
// The locale's character set, which is also the file system's: names on the disk, what the
// terminal sends and shows, and what the standard streams carry are bytes in it (UTF-8 in
// a UTF-8 locale). The screen's cells are in the node's code page (base/codepage.h); these
// are the conversions between the two.
#include <array>
#include <string>
#include <string_view>

#include "base/codepage.h"

namespace zant {

// Reads the locale's character set from the environment (LC_ALL, LC_CTYPE, LANG). Until
// it is called, and for a locale whose set is neither UTF-8 nor one byte per character,
// the set is UTF-8 or plain ASCII respectively.
void init_locale_charset();
bool locale_is_utf8();
// The characters of bytes 0x80-0xFF in a one-byte locale (0 where a byte is none: every
// one in the C locale). Unused in a UTF-8 locale.
const std::array<char32_t, 128>& locale_high_bytes();
// For tests: a UTF-8 locale, or a one-byte one with the given upper half.
void set_locale_charset(bool utf8, const std::array<char32_t, 128>& high = {});

// The code point of one byte of a one-byte locale (0 when it is none).
char32_t locale_byte_to_unicode(unsigned char byte);

// Cells as a name on the disk (a path typed or stored). A name with a character the
// locale cannot write is used as it stands.
std::string cells_to_locale(std::string_view cells);
// A name from the disk (or the terminal) for the cells; a character the node's code page
// lacks, or a byte that is no character, becomes '?' and *exact (when given) is set false.
std::string locale_to_cells(std::string_view bytes, bool* exact = nullptr);
// A file's text (in its encoding) in the locale's set: for a path looked up on the disk
// and for what the script commands print. Used as it stands when it cannot be converted.
std::string text_to_locale(std::string_view text, TextEncoding encoding);

// Bytes in the locale's set as UTF-8 (for JSON, which is UTF-8 whatever the locale): a
// byte that is no character becomes U+FFFD.
std::string locale_to_utf8(std::string_view bytes);

}  // namespace zant
