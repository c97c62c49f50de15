#include "kit/field_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/screen.h"
#include "base/text.h"
#include "support/queue_backend.h"
#include "support/screen_text.h"
#include "support/table_cases.h"

namespace zant {
namespace {

using test::row_attrs;
using test::row_text;

constexpr int WIN_ROW = 5;
constexpr int WIN_COL = 10;

// A 3 x 20 window at (5, 10); fields are given as the program gives them, with the block
// cursor for overwrite and the underline for insert mode.
class FieldEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (Cell& c : physical_screen().cells) c = Cell{'.', 0x07};
    kit_set_error(0);
    win_ = win_create(3, 20, 0x17);
    WhereRecord where{1, 0, WIN_ROW, WIN_COL};
    win_display(win_, where, 3, 20, 0, 0, BorderRecord{});
  }
  void TearDown() override {
    win_destroy(win_);
    edit_keys_clear();
    edit_keys_default();
  }

  static FieldSpec spec(int rows = 1, int cols = 10, int options = 0) {
    FieldSpec s;
    s.rows = static_cast<std::int16_t>(rows);
    s.cols = static_cast<std::int16_t>(cols);
    s.cursor_over_start = 0;
    s.cursor_over_end = 13;
    s.cursor_ins_start = 12;
    s.cursor_ins_end = 13;
    s.options = static_cast<std::uint16_t>(options);
    return s;
  }

  int edit(const std::string& initial, const std::string& keys, const FieldSpec& s, int size, std::string* out,
           KeyEvent* key = nullptr) {
    backend_.push_script(keys);
    std::vector<char> result(static_cast<std::size_t>(size) + 1, '#');
    result.back() = '\0';  // a failed edit writes nothing
    const int code = field_edit(win_, initial.c_str(), result.data(), size, s, key);
    *out = result.data();
    return code;
  }

  // Cursor offset in a one-row field at window column s.col.
  static int cursor_offset(const FieldSpec& s) { return physical_cursor().col - WIN_COL - s.col; }

  test::QueueBackend backend_;
  Window* win_ = nullptr;
};

struct EditCase {
  const char* initial;   // '|' marks where the cursor is taken before the keys
  const char* keys;
  const char* expected;  // the result; '|' marks the cursor when the edit ends
  int options = 0;
  int size = 11;         // capacity 10 unless the size is smaller
  int code = 0;
  bool keys_end_edit = false;  // otherwise Enter is pressed after the keys
};

std::string without_mark(const std::string& s) {
  std::string out = s;
  if (auto bar = out.find('|'); bar != std::string::npos) out.erase(bar, 1);
  return out;
}

TEST_F(FieldEditorTest, KeysEditTheText) {
  static const EditCase cases[] = {
      {"|abc", "xy", "xy|c"},  // overwrite mode is the default
      {"|abc", "<ins>xy", "xy|abc"},
      {"|abc", "<ins><ins>x", "x|bc"},
      {"|abc", "xy", "xy|abc", FE_START_INSERT},
      {"|abc", "<a-e>x", "x|abc"},
      {"|abc", "<a-r>x", "x|bc", FE_START_INSERT},
      {"abc|", "d", "abcd|"},
      {"ab|c", "<left>", "a|bc"},
      {"ab|c", "<g-left>", "a|bc"},
      {"|abc", "<left>", "|abc"},
      {"a|bc", "<right>", "ab|c"},
      {"a|bc", "<g-right><g-right><g-right>", "abc|"},
      {"ab|c", "<up><down><g-up><g-down>", "ab|c"},  // a one-row field has no other row
      {"ab|c", "<home>", "|abc"},
      {"|abc", "<end>", "abc|"},
      {"|abc", "<c-end>", "abc|"},
      {"a|bc", "<del>", "a|c"},
      {"abc|", "<del>", "abc|"},
      {"a|bc", "<g-del>", "a|c"},
      {"ab|c", "<bs>", "a|c"},
      {"ab|c", "<c-h>", "a|c"},
      {"|abc", "<bs>", "|abc"},
      {"ab |cd ef", "<c-t>", "ab |ef"},
      {"ab|cd ef", "<c-t>", "ab|ef"},
      {"ab|c", "<c-home>", "|"},
      {"ab|cd", "<c-right>", "ab|"},
      {"ab|cd", "<k-224-116>", "ab|"},
      {"|ab cd", "<c-f>", "ab |cd"},
      {"ab cd|", "<c-a>", "ab |cd"},
      {"ab cd|", "<c-a><c-a>", "|ab cd"},
      {"|ab cd", "<f2>", "ab |cd"},
      {"ab cd|", "<f1>", "ab |cd"},
      {"ab cd|", "<f3>", "ab| cd"},
      {"|ab cd", "<f4>", "ab| cd"},
      {"|ab cd", "<kp-plus>", "ab |cd"},
      {"ab cd|", "<kp-minus>", "ab |cd"},
      {"|", "-+", "-+|"},  // the main keyboard's minus and plus are typed
      {"ab|c", "<g-home>", "|abc"},
      {"|abc", "<g-end>", "abc|"},
      {"|abc", "<k-224-117>", "abc|"},  // the grey Ctrl-End
      {"|abc", "<g-ins>xy", "xy|abc"},
      {"ab|c", "<k-224-119>", "|"},     // the grey Ctrl-Home
      {"ab|c", "x<kp-ret>", "abx|", 0, 11, 0, true},
      {"ab| cd", "<c-t>", "ab|cd"},  // on the blanks: up to the next word
      {"abc", "xy<a-x>", "|abc"},
      {"abc", "xy<a-x>z", "z|bc"},
      {"abc", "xy<esc>", "abc", 0, 11, FE_ABORTED, true},
      // Only characters 32-255 except 127 are typed; a grey cursor key is not character 224.
      {"|ab", "<c-j><tab><k-127-14><k-7-0><k-0-0><k-224-30>x", "x|b"},
      {"|", "<k-224-0><k-255-0>", "\xE0\xFF|"},
      // Capacity min(size - 1, rows x cols).
      {"abcdefgh", "", "|abcde", 0, 6},
      {"abcdefgh", "<esc>", "abcde", 0, 6, FE_ABORTED, true},
      {"|abcde", "x", "|abcde", FE_START_INSERT, 6},
      {"abcd|e", "x", "abcdx|", 0, 6},
      {"abcde|", "x", "abcde|", 0, 6},
      {"abcdefghijklmnop", "<end>", "abcdefghij|", 0, 40},
      // Clean-up and justification on accept.
      {"abc", "", "ABC", CT_TO_UPPER},
      {"ab  ", "", "ab", CT_REMOVE_TRAILING_WS},
      {"ab", "", "ab        ", FE_JUSTIFY_LEFT},
      {" ab", "", "ab        ", FE_JUSTIFY_LEFT},
      {"ab  ", "", "ab        ", FE_JUSTIFY_LEFT | CT_REMOVE_TRAILING_WS},
      {"ab", "", "        ab", FE_JUSTIFY_RIGHT},
      {"ab", "", "    ab    ", 0x4000},
      {"42", "", "0000000042", FE_JUSTIFY_RIGHT | FE_PAD_ZERO},
      {"42", "", "4200000000", FE_JUSTIFY_LEFT | FE_PAD_ZERO},
      {"ab", "", "0000ab0000", FE_PAD_ZERO},
      {"abc", "", "abc", FE_JUSTIFY_LEFT, 4},
      {"abc", "<esc>", "abc", FE_JUSTIFY_RIGHT, 11, FE_ABORTED, true},
      {"ab  ", "", "        ab", FE_JUSTIFY_RIGHT},
      {" abc ", "", "   abc    ", 0x4000},  // centred: the odd blank goes to the right
      // Auto-accept when a character goes into the last position.
      {"", "abc", "abc", FE_AUTO_ACCEPT, 4, 0, true},
      {"", "ab", "ab|", FE_AUTO_ACCEPT, 4},
      {"abc|d", "x", "abcx", FE_AUTO_ACCEPT, 5, 0, true},  // overwriting the last character
      {"abc|d", "x", "abc|d", FE_AUTO_ACCEPT | FE_START_INSERT, 5},  // a full field takes nothing
  };
  test::for_each_case(cases, [](const auto& c) { return std::string(c.initial) + " + " + c.keys; }, [&](const auto& c) {
    const std::string initial = without_mark(c.initial);
    std::string keys;
    const std::size_t mark = std::string(c.initial).find('|');
    for (std::size_t i = 0; mark != std::string::npos && i < mark; ++i) keys += "<right>";
    keys += c.keys;
    if (!c.keys_end_edit) keys += "<ret>";
    const FieldSpec s = spec(1, 10, c.options);
    std::string result;
    EXPECT_EQ(edit(initial, keys, s, c.size, &result), c.code);
    EXPECT_EQ(result, without_mark(c.expected));
    const std::string expected = c.expected;
    if (auto bar = expected.find('|'); bar != std::string::npos) {
      EXPECT_EQ(cursor_offset(s), static_cast<int>(std::min<std::size_t>(bar, 9)));
    }
    EXPECT_EQ(backend_.pending(), 0u);
  });
}

TEST_F(FieldEditorTest, EndingKeyIsReported) {
  std::string result;
  KeyEvent key;
  edit("", "ab<kp-ret>", spec(), 11, &result, &key);
  EXPECT_EQ(key, (KeyEvent{13, 224}));
  edit("", "abc", spec(1, 10, FE_AUTO_ACCEPT), 4, &result, &key);
  EXPECT_EQ(key, (KeyEvent{'c', 46}));
  edit("x", "<esc>", spec(), 11, &result, &key);
  EXPECT_EQ(key, keys::ESC);
}

TEST_F(FieldEditorTest, BeepsWhenACharacterReachesTheLastPosition) {
  std::string result;
  edit("", "ab<ret>", spec(1, 10, FE_BEEP_AT_END), 4, &result);
  EXPECT_EQ(backend_.beeps, 0);
  edit("", "abc<ret>", spec(1, 10, FE_BEEP_AT_END), 4, &result);
  EXPECT_EQ(backend_.beeps, 1);
  edit("", "abc<ret>", spec(), 4, &result);
  EXPECT_EQ(backend_.beeps, 1);
  edit("", "abcd<ret>", spec(), 4, &result);  // no room left: a beep in any case
  EXPECT_EQ(backend_.beeps, 2);
  EXPECT_EQ(result, "abc");
}

TEST_F(FieldEditorTest, FieldIsDrawnInItsColourWithTheCursorAtTheEditPosition) {
  FieldSpec s = spec(1, 5);
  s.row = 1;
  s.col = 2;
  s.attr = 0x4E;
  std::string result;
  edit("hi", "<right><ret>", s, 11, &result);
  const ScreenImage& scr = physical_screen();
  EXPECT_EQ(row_text(scr, WIN_ROW + 1, WIN_COL + 1, 7), " hi    ");
  EXPECT_EQ(row_attrs(scr, WIN_ROW + 1, WIN_COL + 1, 7), "174E4E4E4E4E17");
  EXPECT_EQ(physical_cursor().row, WIN_ROW + 1);
  EXPECT_EQ(physical_cursor().col, WIN_COL + 3);
  s.attr = 0;
  edit("yo", "<ret>", s, 11, &result);
  EXPECT_EQ(row_attrs(scr, WIN_ROW + 1, WIN_COL + 1, 7), "17171717171717");
}

std::vector<KeyEvent> g_seen;
std::vector<CursorShape> g_shapes;

bool record_key(Window* /*win*/, KeyEvent key) {
  g_seen.push_back(key);
  g_shapes.push_back(physical_cursor().shape);
  return key.ch != 'x';  // the hook swallows x
}

TEST_F(FieldEditorTest, KeyHookSeesEveryKeyAndCanDropOne) {
  g_seen.clear();
  g_shapes.clear();
  FieldSpec s = spec();
  s.key_hook = record_key;
  std::string result;
  EXPECT_EQ(edit("", "ax<ins>b<f1><ret>", s, 11, &result), 0);
  EXPECT_EQ(result, "ab");
  const std::vector<KeyEvent> expected = {{'a', 30}, {'x', 45}, keys::INS, {'b', 48}, keys::F1, keys::ENTER};
  EXPECT_EQ(g_seen, expected);
  // Overwrite mode shows the block cursor, insert mode the underline.
  EXPECT_EQ(g_shapes[0], CursorShape::Block);
  EXPECT_EQ(g_shapes[3], CursorShape::Underline);
}

TEST_F(FieldEditorTest, ChangedKeyMapLastsUntilTheDefaultsAreRestored) {
  ASSERT_EQ(edit_key_define(keys::DOWN, {EC_ACCEPT}), 0);
  ASSERT_EQ(edit_key_define(keys::F10, {EC_CLEAR_FIELD, EC_ACCEPT}), 0);
  ASSERT_EQ(edit_key_define(keys::ESC, {EC_ACCEPT}), 0);  // replaces the abort binding
  const std::uint16_t nothing[] = {0};
  ASSERT_EQ(edit_key_define(KeyEvent{'q', 16}, 0, nothing), 0);
  std::string result;
  KeyEvent key;
  EXPECT_EQ(edit("", "ab<down>", spec(), 11, &result, &key), 0);
  EXPECT_EQ(key, keys::DOWN);
  EXPECT_EQ(result, "ab");
  EXPECT_EQ(edit("abc", "<f10>", spec(), 11, &result), 0);
  EXPECT_EQ(result, "");
  EXPECT_EQ(edit("abc", "x<esc>", spec(), 11, &result), 0);
  EXPECT_EQ(result, "xbc");
  EXPECT_EQ(edit("", "qaq<ret>", spec(), 11, &result), 0);
  EXPECT_EQ(result, "a");

  edit_keys_clear();
  edit_keys_default();
  EXPECT_EQ(edit("", "a<down>q<esc>", spec(), 11, &result, &key), FE_ABORTED);
  EXPECT_EQ(key, keys::ESC);
  EXPECT_EQ(edit("", "a<down>q<ret>", spec(), 11, &result), 0);
  EXPECT_EQ(result, "aq");
}

TEST_F(FieldEditorTest, MapWithoutAnEndingKeyRefusesToEdit) {
  edit_keys_clear();
  std::string result;
  EXPECT_EQ(edit("abc", "<ret>", spec(), 11, &result), KE_NO_END_KEY);
  EXPECT_EQ(backend_.pending(), 1u);
  edit_keys_default();
  EXPECT_EQ(edit("abc", "", spec(), 11, &result), 0);  // the pending Enter
}

TEST_F(FieldEditorTest, WordWrapKeepsWordsWholeOverThreeRows) {
  const FieldSpec s = spec(3, 10, FE_WORD_WRAP | FE_START_INSERT);
  std::string result;
  // Leading blanks of the initial text are skipped.
  EXPECT_EQ(edit("  the quick brown fox jumps", "<down>big <ret>", s, 31, &result), 0);
  EXPECT_EQ(result, "the quick big brown fox jumps");
  const ScreenImage& scr = physical_screen();
  EXPECT_EQ(row_text(scr, WIN_ROW, WIN_COL, 11), "the quick  ");
  EXPECT_EQ(row_text(scr, WIN_ROW + 1, WIN_COL, 11), "big brown  ");
  EXPECT_EQ(row_text(scr, WIN_ROW + 2, WIN_COL, 11), "fox jumps  ");
  EXPECT_EQ(physical_cursor().row, WIN_ROW + 1);
  EXPECT_EQ(physical_cursor().col, WIN_COL + 4);

  EXPECT_EQ(edit("  the quick brown fox jumps", "<down>big <esc>", s, 31, &result), FE_ABORTED);
  EXPECT_EQ(result, "  the quick brown fox jumps");  // the initial text itself

  edit("abcdefghijklmno", "<end><up><ret>", s, 31, &result);  // a word longer than a row is cut
  EXPECT_EQ(row_text(scr, WIN_ROW, WIN_COL, 10), "abcdefghij");
  EXPECT_EQ(row_text(scr, WIN_ROW + 1, WIN_COL, 10), "klmno     ");
  EXPECT_EQ(physical_cursor().row, WIN_ROW);
  EXPECT_EQ(physical_cursor().col, WIN_COL + 5);
}

TEST_F(FieldEditorTest, WrappedTextTooLongForTheRowsIsShownRowByRow) {
  const FieldSpec s = spec(3, 10, FE_WORD_WRAP);
  std::string result;
  edit("aaaaaa bbbbbb cccccc dddddd", "<end><ret>", s, 31, &result);
  const ScreenImage& scr = physical_screen();
  EXPECT_EQ(row_text(scr, WIN_ROW, WIN_COL, 10), "aaaaaa bbb");
  EXPECT_EQ(row_text(scr, WIN_ROW + 1, WIN_COL, 10), "bbb cccccc");
  EXPECT_EQ(row_text(scr, WIN_ROW + 2, WIN_COL, 10), " dddddd   ");
  EXPECT_EQ(result, "aaaaaa bbbbbb cccccc dddddd");
}

TEST_F(FieldEditorTest, RowsWithoutWordWrapAreCutAtTheRowEnd) {
  const FieldSpec s = spec(3, 10);
  std::string result;
  edit("abcdefghijklmnopqrstuvw", "<down><down>X<up><up>Y<ret>", s, 31, &result);
  EXPECT_EQ(result, "aYcdefghijklmnopqrstXvw");
  const ScreenImage& scr = physical_screen();
  EXPECT_EQ(row_text(scr, WIN_ROW + 1, WIN_COL, 10), "klmnopqrst");
  EXPECT_EQ(row_text(scr, WIN_ROW + 2, WIN_COL, 10), "Xvw       ");
  // Blanking a middle row keeps the rows below in place.
  edit("abcdefghijklmnopqrstuvw", "<down><right><c-right><ret>", s, 31, &result);
  EXPECT_EQ(result, "abcdefghijk" + std::string(9, ' ') + "uvw");
}

TEST_F(FieldEditorTest, ResultBufferIsNeverOverrun) {
  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  backend_.push_script("<end>xyz<ret>");
  EXPECT_EQ(field_edit(win_, "abcdefgh", buffer, 4, spec(), nullptr), 0);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(std::string(buffer + 4, 4), "####");
}

TEST_F(FieldEditorTest, ResultMayBeTheInitialText) {
  char slot[16] = "hello world";
  backend_.push_script("<end>!<esc>");
  EXPECT_EQ(field_edit(win_, slot, slot, 8, spec(), nullptr), FE_ABORTED);
  EXPECT_STREQ(slot, "hello w");
  backend_.push_script("<home>J<ret>");
  EXPECT_EQ(field_edit(win_, slot, slot, 8, spec(), nullptr), 0);
  EXPECT_STREQ(slot, "Jello w");
}

TEST_F(FieldEditorTest, LongFieldScrollsTheWindowViewWithTheCursor) {
  Window* wide = win_create(1, 80, 0x17);
  WhereRecord where{1, 0, 12, 5};
  win_display(wide, where, 1, 70, 0, 0, BorderRecord{});
  const std::string text(75, 'a');
  char result[81];
  backend_.push_script("<end><ret>");
  EXPECT_EQ(field_edit(wide, text.c_str(), result, 81, spec(1, 80), nullptr), 0);
  int rows = 0, cols = 0, first_row = 0, first_col = 0;
  win_view(wide, &rows, &cols, &first_row, &first_col);
  EXPECT_EQ(first_col, 6);
  EXPECT_EQ(physical_cursor().col, 5 + 75 - 6);
  backend_.push_script("<home><ret>");
  field_edit(wide, text.c_str(), result, 81, spec(1, 80), nullptr);
  win_view(wide, &rows, &cols, &first_row, &first_col);
  EXPECT_EQ(first_col, 0);
  win_destroy(wide);
}

TEST_F(FieldEditorTest, BadArgumentsAreRefused) {
  char result[8];
  EXPECT_EQ(field_edit(nullptr, "", result, 8, spec(), nullptr), KE_NOT_WINDOW);
  EXPECT_EQ(field_edit(win_, "", result, 8, spec(4, 10), nullptr), KE_RANGE);
  EXPECT_EQ(field_edit(win_, "", result, 8, spec(1, 21), nullptr), KE_RANGE);
  EXPECT_EQ(field_edit(win_, "", result, 0, spec(), nullptr), KE_BAD_ARGUMENT);
  EXPECT_EQ(field_edit(win_, "", nullptr, 8, spec(), nullptr), KE_BAD_ARGUMENT);
  EXPECT_EQ(kit_error(), KE_BAD_ARGUMENT);
  EXPECT_EQ(edit_key_define(keys::F1, 2, nullptr), KE_BAD_ARGUMENT);
}

}  // namespace
}  // namespace zant

namespace zant {
namespace {

// The text of window row 0 shown in a one-row field of 10 cells at column 0.
std::string field_cells(Window* win, int cols = 10) {
  std::string out;
  for (int c = 0; c < cols; ++c) out += static_cast<char>(win_cell(win, 0, c).ch);
  return out;
}

struct ScrollCase {
  const char* initial;
  const char* keys;        // Enter follows
  const char* expected;    // the accepted text
  const char* shown;       // the field's 10 cells when the edit ends
  int cursor;              // the cursor's cell in the field
};

// A one-row field that holds more than its cells: the text scrolls sideways in them, and
// its first and last cell mark hidden text on their side (the cursor never stands there).
TEST_F(FieldEditorTest, OneRowFieldLongerThanItsCellsScrollsSideways) {
  static const ScrollCase cases[] = {
      {"abcdefghijklmnopqrst", "<end>", "abcdefghijklmnopqrst", "\x11mnopqrst ", 9},
      {"abcdefghijklmnopqrst", "<end><home>", "abcdefghijklmnopqrst", "abcdefghi\x10", 0},
      {"abcdefghijklmnopqrst", "<end><left><left><left><left><left><left><left><left><left><left>",
       "abcdefghijklmnopqrst", "\x11klmnopqr\x10", 1},
      {"", "0123456789ABCD", "0123456789ABCD", "\x11" "6789ABCD ", 9},
      // Typing stops at the capacity (25), not at the cells.
      {"", "0123456789012345678901234XYZ", "0123456789012345678901234", "\x11" "678901234", 9},
      {"abcdefghijklmnopqrst", "<end><bs>", "abcdefghijklmnopqrs", "\x11lmnopqrs ", 9},
      {"abcdefghijklmnopqrstuvwxyz0123", "<end>", "abcdefghijklmnopqrstuvwxy", "\x11qrstuvwxy", 9},
      // A text that shrinks comes back into sight rather than leaving the cells blank.
      {"abcdefghijklmnopqrst", "<end><bs><bs><bs><bs><bs><bs><bs><bs><bs><bs><bs><bs><bs><bs><bs>", "abcde",
       "abcde     ", 5},
      {"abcdefghijklmnopqrst", "<end><c-home>xy", "xy", "xy        ", 2},
  };
  test::for_each_case(cases, [](const auto& c) { return std::string(c.initial) + " / " + c.keys; }, [&](const auto& c) {
    FieldSpec s = spec(1, 10);
    s.capacity = 25;
    std::string result;
    EXPECT_EQ(edit(c.initial, std::string(c.keys) + "<ret>", s, 81, &result), 0);
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(field_cells(win_), c.shown);
    EXPECT_EQ(cursor_offset(s), c.cursor);
    // The cells beside the field are not touched.
    EXPECT_EQ(win_cell(win_, 0, 10).ch, ' ');
  });
}

// An edit line opens with the cursor after its text; a shown number is typed over.
TEST_F(FieldEditorTest, CursorAtTheEndAndTypingThatReplaces) {
  struct Case {
    const char* initial;
    const char* keys;
    bool replaces;
    const char* expected;  // '|' marks the cursor when the edit ends
  } cases[] = {
      {"abc", "d", false, "abcd|"},
      {"abc", "<left>x", false, "abx|c"},
      {"abc", "<home>x", false, "x|abc"},
      {"", "xy", false, "xy|"},
      {"0", "50", true, "50|"},
      {"7", "5", true, "5|"},
      // Any other key first: typing edits the text from the cursor.
      {"7", "<end>5", true, "75|"},
      {"7", "<bs>3", true, "3|"},
      {"12", "<home>9", true, "9|12"},
      {"7", "<k-0-0>5", true, "75|"},
      {"7", "<a-x>5", true, "75|"},
  };
  test::for_each_case(cases, [](const auto& c) { return std::string(c.initial) + " + " + c.keys; }, [&](const auto& c) {
    FieldSpec s = spec(1, 10, FE_START_INSERT);
    s.start_at_end = true;
    s.typing_replaces = c.replaces;
    std::string result;
    EXPECT_EQ(edit(c.initial, std::string(c.keys) + "<ret>", s, 11, &result), 0);
    EXPECT_EQ(result, without_mark(c.expected));
    EXPECT_EQ(cursor_offset(s), static_cast<int>(std::string(c.expected).find('|')));
  });
}

// A field too narrow for marks (fewer than three cells) scrolls without them.
TEST_F(FieldEditorTest, NarrowScrollingFieldHasNoMarks) {
  FieldSpec s = spec(1, 2);
  s.capacity = 10;
  std::string result;
  EXPECT_EQ(edit("abcdef", "<end><left><left><ret>", s, 11, &result), 0);
  EXPECT_EQ(result, "abcdef");
  EXPECT_EQ(win_cell(win_, 0, 0).ch, 'e');
  EXPECT_EQ(win_cell(win_, 0, 1).ch, 'f');
}

// The event rows: 4,095 characters in a field of 69 cells, one of several in the window.
TEST_F(FieldEditorTest, LongLineInANarrowFieldKeepsEveryCharacter) {
  Window* rows = win_create(3, 69, 0x17);
  win_display(rows, WhereRecord{1, 0, 10, 5}, 3, 69, 0, 0, BorderRecord{});
  std::string text(4095, 'x');
  text[0] = 'A';
  text[4094] = 'Z';
  FieldSpec s = spec(1, 69);
  s.row = 1;
  s.capacity = 4095;
  std::vector<char> result(4096);
  backend_.push_script("<end><ret>");
  EXPECT_EQ(field_edit(rows, text.c_str(), result.data(), 4096, s, nullptr), 0);
  EXPECT_EQ(std::string(result.data()), text);
  // Full: the cursor stays on the last character, in the field's last cell.
  EXPECT_EQ(win_cell(rows, 1, 68).ch, 'Z');
  EXPECT_EQ(win_cell(rows, 1, 1).ch, 'x');
  EXPECT_EQ(win_cell(rows, 1, 0).ch, FIELD_MORE_LEFT);
  EXPECT_EQ(win_cell(rows, 0, 0).ch, ' ');  // the rows around the field are not touched
  EXPECT_EQ(win_cell(rows, 2, 0).ch, ' ');
  EXPECT_EQ(physical_cursor().col, 5 + 68);
  EXPECT_EQ(physical_cursor().row, 11);
  win_destroy(rows);
}

// A field of several rows never holds more than its cells.
TEST_F(FieldEditorTest, CapacityOfSeveralRowsStopsAtTheCells) {
  FieldSpec s = spec(2, 5);
  s.capacity = 40;
  std::string result;
  EXPECT_EQ(edit("", "abcdefghijklm<ret>", s, 81, &result), 0);
  EXPECT_EQ(result, "abcdefghij");
}

Window* g_hook_window = nullptr;
std::string g_hook_title;

bool remember_title(Window* win, KeyEvent /*key*/) {
  g_hook_window = win;
  g_hook_title = win_top_title(win);
  return true;
}

TEST_F(FieldEditorTest, KeyHookGetsTheWindowAndItsTitle) {
  Window* titled = win_create(1, 30, 0x17);
  BorderRecord border;
  border.type = 1 | BT_TOP_CENTER;
  border.top_title = "[ Sysop ]";
  win_display(titled, WhereRecord{1, 0, 15, 5}, 1, 30, 0, 0, border);
  FieldSpec s = spec(1, 30);
  s.key_hook = remember_title;
  char result[31];
  backend_.push_script("<f1><ret>");
  EXPECT_EQ(field_edit(titled, "", result, 31, s, nullptr), 0);
  EXPECT_EQ(g_hook_window, titled);
  EXPECT_EQ(g_hook_title, "[ Sysop ]");
  win_destroy(titled);
}

// The screen that extends the key map leaves early: the map is back as it was.
int screen_with_own_keys(bool leave_early) {
  ScopedEditKeys keys;
  edit_key_define(keys::F10, {EC_ACCEPT});
  edit_key_define(keys::ESC, 0, nullptr);
  if (leave_early) return 1;
  edit_keys_clear();
  return 0;
}

TEST_F(FieldEditorTest, ScopedEditKeysPutsTheMapBackOnEveryWayOut) {
  edit_key_define(keys::F4, {EC_CLEAR_FIELD});  // an extension made before the guard stays
  for (bool early : {true, false}) {
    SCOPED_TRACE(early ? "early return" : "cleared map");
    screen_with_own_keys(early);
    std::string result;
    EXPECT_EQ(edit("abc", "<f10>x<f4>y<esc>", spec(), 11, &result), FE_ABORTED);
    EXPECT_EQ(result, "abc");
    EXPECT_EQ(edit("abc", "<f4>y<ret>", spec(), 11, &result), 0);
    EXPECT_EQ(result, "y");
  }
}

}  // namespace
}  // namespace zant
