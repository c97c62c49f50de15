#pragma once
// What a terminfo entry says, reduced to what the painter and the key decoder use.
// term_caps.cpp is the only file that includes <term.h> (it defines a macro for every
// capability name: lines, columns, bell, tab, ...).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "term/term_input.h"

namespace zant {

struct TermCaps {
  // Every string with its padding ($<5>, $<2*/>) removed: nothing here sends padding.
  std::string smcup, rmcup, smkx, rmkx, civis, cnorm, sgr0, bold, rev, bel, clear, el;
  std::string enacs, smacs, rmacs, acsc;
  std::string cup;  // the template, for cap_param
  std::string cursor_block, cursor_underline, cursor_reset;  // DECSCUSR or empty
  // SGR parameters (the text between ESC [ and m) of each colour, when setaf/setab are
  // ANSI sequences; empty when the terminal has no such colours.
  std::array<std::string, 16> fg_param, bg_param;
  bool ansi_sgr = false;     // bold, rev, sgr0 and colours all ANSI SGR: combine them
  bool ansi_cursor = false;  // cup is ESC [ r ; c H, so CUU, CUD, CUF and CUB work too
  bool ansi_hpa = false;     // hpa is ESC [ c G (CHA)
  bool ansi_rep = false;     // rep is ESC [ n b (REP) after the character
  // REP repeats a character of several UTF-8 bytes too. Not known from terminfo: tmux
  // (whatever TERM says inside it) repeats nothing after UTF-8, so the backend sets this
  // only for a terminal that names itself xterm, outside tmux and screen.
  bool rep_multibyte = false;
  // REP goes on past the last column into the next row, as text does (xterm). tmux stops
  // it at the margin; the backend sets this with rep_multibyte.
  bool rep_wraps = false;
  // The terminal is tmux or screen itself (TERM one of their types, and TMUX or STY set):
  // both show the line-drawing set in UTF-8 mode as well, although their descriptions set
  // U8. The backend sets it from the environment, as rep_multibyte.
  bool multiplexer = false;
  bool bce = false, am = false, xenl = false, u8 = false;
  int colors = 0;
  std::vector<KeySequence> keys;
};

// The capability without its padding: "$<" digits ["." digit] ["*"] ["/"] ">" anywhere.
// The program writes at terminal speed and never needs the delays; a terminal shows
// padding that is sent as text.
std::string strip_padding(std::string_view cap);

// A parameterised capability (cup, setaf, ...) with its parameters filled in, padding
// removed; empty for an empty template.
std::string cap_param(const std::string& cap, long p1, long p2 = 0);

// Whether REP may repeat a multi-byte character, from the values of XTERM_VERSION, TMUX and
// STY (null when unset): only in xterm itself (which sets XTERM_VERSION for its programs),
// not through tmux or screen, which keep it from the terminal they were started in. A
// session reached through ssh or sudo carries none of them and goes without.
bool rep_multibyte_from_env(const char* xterm_version, const char* tmux, const char* sty);

// Whether the terminal is tmux or screen, seen from inside it: term (TERM) names one of
// their types (tmux..., screen...) and tmux (TMUX) or sty (STY) is set, as both set them for
// every program they run. null for an unset variable.
bool multiplexer_from_env(const char* term, const char* tmux, const char* sty);

// The capabilities of terminal type term (null: $TERM) from the terminfo database; null and
// *error set for an unknown type or one that cannot place the cursor. fd is the terminal's
// output (-1 when there is none).
std::optional<TermCaps> load_term_caps(const char* term, int fd, std::string* error);

}  // namespace zant
