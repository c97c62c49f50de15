#include "base/text.h"

#include <cstring>
#include <utility>

namespace zant {
namespace {

// Where the quoted stretch that opens at text[open] ends (the matching quote), or npos
// when the quote has no partner and is an ordinary character.
std::size_t closing_quote(const std::string& text, std::size_t open) {
  return text.find(text[open], open + 1);
}

}  // namespace

std::string& clean_text(std::string& text, int flags) {
  std::string out;
  out.reserve(text.size());
  bool in_run = false;  // inside a run of white space being collapsed
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if ((flags & CT_KEEP_QUOTED) && (c == '"' || c == '\'')) {
      const std::size_t close = closing_quote(text, i);
      if (close != std::string::npos) {
        out.append(text, i, close - i + 1);
        i = close;
        in_run = false;
        continue;
      }
    }
    if ((flags & CT_REMOVE_CONTROL) && is_control(c)) continue;
    if (is_white(c)) {
      if (flags & CT_REMOVE_ALL_WS) continue;
      if (flags & CT_COLLAPSE_WS) {
        if (!in_run) out += ' ';
        in_run = true;
        continue;
      }
      out += c;
      continue;
    }
    in_run = false;
    if (flags & CT_TO_UPPER) c = ascii_upper(c);
    if (flags & CT_TO_LOWER) c = ascii_lower(c);
    out += c;
  }
  // A quoted stretch begins and ends with its quote character, so trimming white space at
  // either end never cuts into one.
  if (flags & CT_REMOVE_TRAILING_WS) {
    std::size_t end = out.size();
    while (end > 0 && is_white(out[end - 1])) --end;
    out.erase(end);
  }
  if (flags & CT_REMOVE_LEADING_WS) {
    std::size_t start = 0;
    while (start < out.size() && is_white(out[start])) ++start;
    out.erase(0, start);
  }
  text = std::move(out);
  return text;
}

char* clean_text(char* text, int flags) {
  if (!text) return text;
  std::string work(text);
  clean_text(work, flags);
  // The result is never longer than the input, so it fits in place.
  std::memcpy(text, work.c_str(), work.size() + 1);
  return text;
}

std::size_t text_cells(const char* text, int count, bool pairs) {
  std::size_t n = 0;
  if (count > 0 && pairs) return static_cast<std::size_t>(count);
  if (count > 0) {
    while (n < static_cast<std::size_t>(count) && text[n] != '\0') ++n;
  } else if (pairs) {
    while (text[n * 2] != '\0') ++n;
  } else {
    n = std::strlen(text);
  }
  return n;
}

}  // namespace zant
