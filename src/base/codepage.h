#pragma once
// The node's code page: what the one byte of every screen cell means. CP437 (the PC's own),
// CP850 (Western Europe) or CP866 (Russian). All three keep the PC pictures at 0x01-0x1F and
// 0x7F, ASCII at 0x20-0x7E, and the single and double lines, the shades and the blocks at
// the codes the frames and the desktop use; CP850 lacks the mixed single/double corners
// and tees (see nearest_frame_char).
//
// Text files are read in one of two encodings: UTF-8, or the node's code page. The
// conversions here are exact where they can be and say so where they cannot.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zant {

enum class CodePage { Cp437, Cp850, Cp866 };

// The node's code page for the whole run; CP437 until start-up says otherwise.
CodePage node_codepage();
void set_node_codepage(CodePage page);

// "437", "850" and "866", with or without "cp"/"CP" before the number.
std::optional<CodePage> codepage_from_name(std::string_view name);
// "CP437", "CP850", "CP866".
const char* codepage_name(CodePage page);
// The number alone: "437", "850", "866".
const char* codepage_number(CodePage page);

// The Unicode code point a byte of the code page shows (0 is shown as a blank).
char32_t codepage_to_unicode(CodePage page, std::uint8_t ch);
// The byte for a code point, when the code page has it. Control characters stand for
// themselves.
std::optional<std::uint8_t> unicode_to_codepage(CodePage page, char32_t cp);
// UTF-8 for one byte, and for a whole text, of the code page.
std::string codepage_glyph_utf8(CodePage page, std::uint8_t ch);
std::string codepage_to_utf8(CodePage page, std::string_view bytes);
// UTF-8 into the code page: a character it lacks, the picture of a control code (which
// as a byte would be that control character), and each byte of a broken sequence become
// '?' and *exact (when given) is set false.
std::string utf8_to_codepage(CodePage page, std::string_view utf8, bool* exact = nullptr);

// One UTF-8 sequence's bytes for a code point.
void append_utf8(std::string& out, char32_t cp);
// True when text is well-formed UTF-8 throughout.
bool valid_utf8(std::string_view text);
// True when text is well-formed UTF-8 and holds at least one byte above 0x7F: a text
// file that is read as UTF-8.
bool utf8_with_non_ascii(std::string_view text);

// The frame character to draw for a CP437 frame byte on a code page: the byte itself where
// the code page has the same line there, else the nearest line it keeps (CP850's missing
// mixed corners and tees become the all-double or all-single ones their long line has).
std::uint8_t nearest_frame_char(CodePage page, std::uint8_t cp437_frame_byte);

// The first of CP437, CP850 and CP866 that has every character of a UTF-8 text, if one
// does: the --codepage that would show it.
std::optional<CodePage> codepage_for_utf8(std::string_view utf8);

// How a text file's bytes are to be read: UTF-8 or the node's code page.
enum class TextEncoding { CodePage, Utf8 };
// The encoding a file's bytes are read in: UTF-8 when they are well-formed UTF-8 holding a
// byte above 0x7F, else the node's code page.
TextEncoding detect_text_encoding(std::string_view bytes);
// A file's text for the screen's cells, and back. From UTF-8, a character the node's code
// page lacks becomes '?' (*exact false); into UTF-8 nothing is lost.
std::string text_to_cells(std::string_view bytes, TextEncoding encoding, bool* exact = nullptr);
std::string cells_to_text(std::string_view cells, TextEncoding encoding);
// "UTF-8", or the node's code page's name.
std::string encoding_name(TextEncoding encoding);

}  // namespace zant
