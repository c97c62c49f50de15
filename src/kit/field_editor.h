#pragma once
// The field editor: a rectangle of a window in which a text is edited with the cursor keys,
// insert and overwrite modes and word moves until an accept or an abort command ends the
// edit. Keys are looked up in one global key map that screens may extend while they run.
#include <cstdint>
#include <initializer_list>

#include "kit/keys.h"
#include "kit/window.h"

namespace zant {

// Called with every key before the editor acts on it, with the window being edited (the
// options editor reads its title to choose a help topic). Returns true when the editor
// should still act on the key, false to drop it.
using FieldKeyHook = bool (*)(Window* win, KeyEvent key);

// field_spec options. The low byte is a set of clean_text flags applied on accept.
inline constexpr int FE_CLEAN_MASK = 0x00FF;
// Several rows hold words whole; leading blanks of the initial text are skipped.
inline constexpr int FE_WORD_WRAP = 0x0100;
inline constexpr int FE_START_INSERT = 0x0200;  // start in insert mode (else overwrite)
inline constexpr int FE_AUTO_ACCEPT = 0x0400;   // accept when a character is typed into the last position
inline constexpr int FE_BEEP_AT_END = 0x0800;   // beep when a character is typed into the last position
inline constexpr int FE_PAD_ZERO = 0x1000;      // justification pads with '0' instead of blanks
inline constexpr int FE_JUSTIFY_RIGHT = 0x2000;
inline constexpr int FE_JUSTIFY_LEFT = 0x8000;
// Any bit justifies the accepted text in the full capacity; neither side: centred.
inline constexpr int FE_JUSTIFY_MASK = 0xF000;

struct FieldSpec {
  std::int16_t row = 0;   // first row and column of the field in the window
  std::int16_t col = 0;
  std::int16_t rows = 1;
  std::int16_t cols = 1;
  std::uint16_t attr = 0;  // field colour; 0 = the window colour
  // Cursor shapes in scan lines; -1, -1 = the defaults (0, 13) block and (12, 13) underline.
  std::int16_t cursor_over_start = -1;
  std::int16_t cursor_over_end = -1;
  std::int16_t cursor_ins_start = -1;
  std::int16_t cursor_ins_end = -1;
  FieldKeyHook key_hook = nullptr;
  std::uint16_t options = 0;
  // Characters the field holds; 0 = rows x cols. A one-row field may hold more than its
  // cols: its text then scrolls sideways inside the field so that the cursor stays in
  // sight. A field of several rows holds at most rows x cols.
  std::uint16_t capacity = 0;
  // The cursor starts after the text instead of on its first character.
  bool start_at_end = false;
  // The first character typed before any other key replaces the whole text (a shown
  // number the operator types over); any other key first makes typing edit the text.
  bool typing_replaces = false;
};

// A one-row field whose text runs on beyond its cells shows these in its first and last
// cell while text is hidden on that side; the cursor never stands on them.
inline constexpr std::uint8_t FIELD_MORE_LEFT = 0x11;   // the left-pointing triangle
inline constexpr std::uint8_t FIELD_MORE_RIGHT = 0x10;  // the right-pointing triangle
using field_spec = FieldSpec;

// Edit commands of the key map.
enum EditCommand : std::uint16_t {
  EC_ABORT = 1,            // put the initial text back and end (field_edit returns 302)
  EC_CHAR_LEFT = 2,
  EC_CHAR_RIGHT = 3,
  EC_ROW_UP = 4,
  EC_ROW_DOWN = 5,
  EC_FIELD_START = 6,
  EC_TEXT_END = 7,
  EC_TOGGLE_INSERT = 8,
  EC_DELETE_CHAR = 9,      // the character under the cursor
  EC_DELETE_LEFT = 10,     // the character left of the cursor
  EC_DELETE_WORD = 11,     // from the cursor to the start of the next word
  EC_CLEAR_FIELD = 12,
  EC_WORD_RIGHT = 14,      // to the start of the next word
  EC_WORD_LEFT = 15,       // to the start of the previous word
  EC_INSERT_ON = 16,
  EC_OVERWRITE_ON = 17,
  EC_RESTORE = 18,         // the initial text again; editing goes on
  EC_WORD_END_RIGHT = 19,  // to just after the end of the next word
  EC_WORD_END_LEFT = 20,   // to just after the end of the previous word
  EC_ROW_START = 21,
  EC_ROW_END = 22,
  EC_BLANK_ROW = 27,       // blank the cursor's row from the cursor to its end
  EC_ACCEPT = 33,          // end, keeping the text (field_edit returns 0)
};

// field_edit result when the abort command ended the edit.
constexpr int FE_ABORTED = 302;

// Edits initial in the field; the capacity is min(size - 1, spec.capacity or rows x cols) characters and
// result (which may be initial itself) receives at most size bytes including the NUL.
// Returns 0 (accepted: the edited text, cleaned and justified), FE_ABORTED (the initial text
// cut to the capacity), or a kit_error code: 4 not a window, 14 bad argument, 2 field outside
// the window, 106 no key of the map ends an edit. key_out (may be null) receives the key that
// ended the edit.
int field_edit(Window* win, const char* initial, char* result, int size, const FieldSpec& spec,
               KeyEvent* key_out);

// Binds key to a sequence of commands (count 0: the key does nothing), replacing a binding
// it had. 0, 1 out of memory, 14 bad argument.
int edit_key_define(KeyEvent key, int count, const std::uint16_t* commands);
int edit_key_define(KeyEvent key, std::initializer_list<std::uint16_t> commands);
// Drops every binding; edit_keys_default then builds the default map again.
void edit_keys_clear();
void edit_keys_default();

// Puts the key map back as it was when the guard was made, however the screen that
// extended it is left (early returns included).
class ScopedEditKeys {
 public:
  ScopedEditKeys();
  ~ScopedEditKeys();
  ScopedEditKeys(const ScopedEditKeys&) = delete;
  ScopedEditKeys& operator=(const ScopedEditKeys&) = delete;

 private:
  struct Saved;
  Saved* saved_ = nullptr;
};

}  // namespace zant
