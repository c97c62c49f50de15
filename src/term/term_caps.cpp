/*
 * Turns the terminal's terminfo entry into a TermCaps value that stays usable after the entry is
 * freed. load_term_caps makes the entry current, and the string, flag and number helpers then read
 * from that global state, so they work only between setupterm and del_curterm. Strings lose their
 * padding marks on the way in; parameterised ones are expanded with sample arguments to see which
 * sequences the terminal really takes. The two environment checks stand apart and look only at the
 * values passed to them.
 */
#include "term/term_caps.h"

#include <cstdlib>

#include "base/key_codes.h"
#include "base/text.h"

// Last: <term.h> defines a macro for every capability name.
#include <curses.h>
#include <term.h>

namespace zant {
namespace {

std::string cap_string(const char* name) {
  // tigetstr has two failure values: null for an absent capability and (char*)-1 for a name that
  // is not a string capability. Both become an empty string, which the rest of the code reads as
  // "not available".
  char* s = ::tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return strip_padding(s);
}

bool cap_flag(const char* name) { return ::tigetflag(const_cast<char*>(name)) > 0; }

int cap_number(const char* name) {
  // Absent and mistyped numbers come back negative; folding them to 0 lets callers test with a
  // plain "> 0" or use the value as a loop bound.
  const int n = ::tigetnum(const_cast<char*>(name));
  return n < 0 ? 0 : n;
}

// "ESC [ params m" -> params; empty when the string is something else.
std::string sgr_params(const std::string& s) {
  // At least one parameter character is required, so a bare ESC [ m also gives empty. ESC [ 38;5;9
  // m has 9 characters, and the 6 in the middle are returned.
  if (s.size() < 4 || s.compare(0, 2, "\x1b[") != 0 || s.back() != 'm') return {};
  const std::string p = s.substr(2, s.size() - 3);
  for (char c : p)
    if (!(c >= '0' && c <= '9') && c != ';') return {};
  return p;
}


// Length of the padding that starts at s[i] ("$<"), or 0 when it is not padding.
std::size_t padding_at(std::string_view s, std::size_t i) {
  if (s.compare(i, 2, "$<") != 0) return 0;
  std::size_t j = i + 2;
  const std::size_t digits = j;
  while (j < s.size() && is_ascii_digit(s[j])) ++j;
  // A delay needs at least one digit, so "$<>" stays in the text as ordinary characters. "$<5/>"
  // passes and gives length 5.
  if (j == digits) return 0;
  if (j < s.size() && s[j] == '.') {
    ++j;
    while (j < s.size() && is_ascii_digit(s[j])) ++j;
  }
  while (j < s.size() && (s[j] == '*' || s[j] == '/')) ++j;
  if (j >= s.size() || s[j] != '>') return 0;
  return j + 1 - i;
}

}  // namespace

bool rep_multibyte_from_env(const char* xterm_version, const char* tmux, const char* sty) {
  auto set = [](const char* v) { return v != nullptr && *v != '\0'; };
  // A multiplexer's child processes can inherit the outer terminal's version variable, so it
  // counts only when neither multiplexer variable is set.
  return set(xterm_version) && !set(tmux) && !set(sty);
}

bool multiplexer_from_env(const char* term, const char* tmux, const char* sty) {
  auto set = [](const char* v) { return v != nullptr && *v != '\0'; };
  if (!set(term) || (!set(tmux) && !set(sty))) return false;
  const std::string_view t(term);
  return t.substr(0, 4) == "tmux" || t.substr(0, 6) == "screen";
}

std::string strip_padding(std::string_view cap) {
  std::string out;
  out.reserve(cap.size());
  for (std::size_t i = 0; i < cap.size();) {
    if (const std::size_t n = padding_at(cap, i)) {
      i += n;
      continue;
    }
    out += cap[i++];
  }
  return out;
}

std::string cap_param(const std::string& cap, long p1, long p2) {
  if (cap.empty()) return {};
  // tiparm returns a buffer owned by the library and reused by later calls, so the result is
  // copied at once.
  const char* s = ::tiparm(cap.c_str(), p1, p2);
  return s == nullptr ? std::string() : strip_padding(s);
}

std::optional<TermCaps> load_term_caps(const char* term, int fd, std::string* error) {
  const char* name = term != nullptr ? term : std::getenv("TERM");
  int status = 0;
  // Passing a status pointer makes setupterm return an error; with a null one it would print a
  // message and exit the program. A null term makes it read TERM itself, so name serves only the
  // messages.
  if (::setupterm(term, fd, &status) != OK) {
    if (error)
      *error = std::string("zant does not know the terminal type \"") + (name ? name : "") +
               "\" (set TERM to one terminfo knows, e.g. xterm-256color)";
    return std::nullopt;
  }
  TermCaps c;
  c.cup = cap_string("cup");
  if (c.cup.empty()) {
    ::del_curterm(cur_term);
    if (error)
      *error = std::string("the terminal type \"") + (name ? name : "") +
               "\" cannot place the cursor, which zant needs (set TERM to the terminal's own type)";
    return std::nullopt;
  }
  c.smcup = cap_string("smcup");
  c.rmcup = cap_string("rmcup");
  c.smkx = cap_string("smkx");
  c.rmkx = cap_string("rmkx");
  c.civis = cap_string("civis");
  c.cnorm = cap_string("cnorm");
  c.sgr0 = cap_string("sgr0");
  c.bold = cap_string("bold");
  c.rev = cap_string("rev");
  c.bel = cap_string("bel");
  c.clear = cap_string("clear");
  c.el = cap_string("el");
  c.enacs = cap_string("enacs");
  c.smacs = cap_string("smacs");
  c.rmacs = cap_string("rmacs");
  c.acsc = cap_string("acsc");
  const std::string ss = cap_string("Ss");
  if (!ss.empty()) {
    c.cursor_block = cap_param(ss, 2);
    c.cursor_underline = cap_param(ss, 4);
    c.cursor_reset = cap_string("Se");
    // Without a reset string of its own, the terminal gets the style sequence with parameter 0,
    // its default shape.
    if (c.cursor_reset.empty()) c.cursor_reset = cap_param(ss, 0);
  }
  c.bce = cap_flag("bce");
  c.am = cap_flag("am");
  c.xenl = cap_flag("xenl");
  c.u8 = cap_number("U8") > 0;
  c.colors = cap_number("colors");
  const std::string setaf = cap_string("setaf");
  const std::string setab = cap_string("setab");
  bool ansi_colors = !setaf.empty() && !setab.empty();
  for (int i = 0; i < 16 && i < c.colors; ++i) {
    auto& fg = c.fg_param[static_cast<std::size_t>(i)];
    auto& bg = c.bg_param[static_cast<std::size_t>(i)];
    fg = sgr_params(cap_param(setaf, i));
    bg = sgr_params(cap_param(setab, i));
    if (fg.empty() || bg.empty()) {
      // A gap among the first 8 colours discards the whole palette below. A gap from 8 on only
      // ends the loop, so an entry with 8 usable colours keeps them and leaves 8 to 15 empty.
      if (i < 8) ansi_colors = false;
      fg.clear();
      bg.clear();
      if (i >= 8) break;
    }
  }
  if (!ansi_colors) {
    for (auto& p : c.fg_param) p.clear();
    for (auto& p : c.bg_param) p.clear();
  }
  const bool sgr0_plain = c.sgr0.find("\x1b[m") != std::string::npos || c.sgr0.find("\x1b[0m") != std::string::npos;
  c.ansi_sgr = sgr0_plain && c.bold == "\x1b[1m" && c.rev == "\x1b[7m";
  if (c.ansi_sgr) {
    // sgr0 may also reset the character set (xterm: ESC ( B); the painter tracks that
    // itself, so its own reset is the plain one.
    c.sgr0 = "\x1b[m";
  }
  c.ansi_cursor = c.cup == "\x1b[%i%p1%d;%p2%dH";
  c.ansi_hpa = c.ansi_cursor && cap_string("hpa") == "\x1b[%i%p1%dG";
  // The expanded result is compared because entries can write the same arithmetic in different
  // ways. Five cells of x are one printed x plus a repeat count of 4.
  c.ansi_rep = cap_param(cap_string("rep"), 'x', 5) == "x\x1b[4b";
  // The fallback homes the cursor and erases to the end of the screen, and is used only where the
  // cursor sequence has already proved to be the ANSI one.
  if (c.clear.empty()) c.clear = c.ansi_cursor ? "\x1b[H\x1b[J" : "";

  struct KeyCap {
    const char* name;
    KeyEvent key;
  };
  static constexpr KeyCap KEY_CAPS[] = {
      {"kf1", keys::F1}, {"kf2", keys::F2}, {"kf3", keys::F3}, {"kf4", keys::F4},
      {"kf5", keys::F5}, {"kf6", keys::F6}, {"kf7", keys::F7}, {"kf8", keys::F8},
      {"kf9", keys::F9}, {"kf10", keys::F10}, {"kf11", keys::F11}, {"kf12", keys::F12},
      {"khome", keys::HOME}, {"kend", keys::END}, {"kpp", keys::PGUP}, {"knp", keys::PGDN},
      {"kich1", keys::INS}, {"kdch1", keys::DEL}, {"kcuu1", keys::UP}, {"kcud1", keys::DOWN},
      {"kcub1", keys::LEFT}, {"kcuf1", keys::RIGHT}, {"kcbt", keys::SHIFT_TAB}, {"kent", keys::KP_ENTER},
      {"kLFT5", keys::CTRL_LEFT}, {"kRIT5", keys::CTRL_RIGHT}, {"kHOM5", keys::CTRL_HOME},
      {"kEND5", keys::CTRL_END}, {"kPRV5", keys::CTRL_PGUP}, {"kNXT5", keys::CTRL_PGDN},
  };
  for (const auto& k : KEY_CAPS) {
    std::string s = cap_string(k.name);
    if (!s.empty()) c.keys.push_back(KeySequence{std::move(s), k.key});
  }
  // Everything is copied out: the entry itself is no longer needed.
  ::del_curterm(cur_term);
  return c;
}

}  // namespace zant
