#pragma once
// One line of text edited in a window, and the rule every editor shares for a text
// accepted as it was shown.
#include <string>

#include "base/key_codes.h"
#include "kit/field_editor.h"
#include "kit/window.h"

namespace zant {

// How an edit ended: the key that ended it (Enter accepts), and the text.
struct EditedLine {
  std::string text;     // accepted: what the field held, trailing blanks removed; else the text as given
  KeyEvent key{};
  bool accepted = false;
  // Accepted as it was shown: the field's text is the given text (trailing blanks left
  // aside, and for a field of several rows its leading blanks too), or, for a given text
  // longer than the field holds (capacity), its first capacity characters. text is then
  // the given text whole, so a hand-made value or a blank before a comment is never lost.
  bool unchanged = false;
};

// Edits text with the field editor in win (spec, a result of at most size - 1 characters,
// capacity the characters the field shows of a longer text), and flushes typed-ahead keys.
EditedLine edit_line(Window* win, const std::string& text, const FieldSpec& spec, int size, int capacity);

}  // namespace zant
