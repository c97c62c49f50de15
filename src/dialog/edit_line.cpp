/*
 * Runs the field editor on the text and then decides whether Enter brought back what was shown, in
 * which case the caller's original is returned whole.
 */
#include "dialog/edit_line.h"

#include <algorithm>
#include <vector>

#include "base/text.h"
#include "kit/screen.h"

namespace zant {
namespace {

std::string trimmed(std::string text) {
  clean_text(text, CT_REMOVE_TRAILING_WS);
  return text;
}

}  // namespace

EditedLine edit_line(Window* win, const std::string& text, const FieldSpec& spec, int size, int capacity) {
  std::vector<char> result(static_cast<std::size_t>(std::max(size, 1)) + 1, '\0');
  EditedLine edited;
  field_edit(win, text.c_str(), result.data(), size, spec, &edited.key);
  key_flush();
  edited.accepted = edited.key.ch == keys::ENTER.ch;
  if (!edited.accepted) {
    // Any key but Enter discards what was typed.
    edited.text = text;
    return edited;
  }
  edited.text = trimmed(result.data());
  // What the field showed: leading blanks skipped in a wrapping field, cut to its capacity.
  std::string shown = text;
  if (spec.rows > 1) shown.erase(0, std::min(shown.find_first_not_of(' '), shown.size()));
  // With capacity 5, "abcdefgh" counts as longer; if "abcde" is accepted, the whole "abcdefgh" is
  // returned, not the cut text.
  const bool longer = static_cast<int>(shown.size()) > capacity;
  edited.unchanged = (!edited.text.empty() && edited.text == trimmed(text)) ||
                     (longer && edited.text == trimmed(shown.substr(0, static_cast<std::size_t>(capacity))));
  if (edited.unchanged) edited.text = text;
  return edited;
}

}  // namespace zant
