// The list editors, the path picker and the colour editor.
#include <string>
#include <vector>

#include "base/null_guard.h"
#include "colors/color_editor.h"
#include "options/list_editor.h"
#include "options/path_picker.h"
#include "options_fixture.h"
#include "kit/screen.h"
#include "support/table_cases.h"

namespace zant {
namespace {

using test::OptionsTest;

// Cases list their starting entries, and the whole list comes back as one string, so a shifted
// slot, a lost entry or a wrong count all show up in a single comparison.
class ListEditor : public OptionsTest {
 protected:
  // ASSERT_TRUE in a helper returns from the helper alone; the calling test goes on with whatever
  // entries were added before the failure.
  void dials(std::initializer_list<const char*> entries) {
    for (const char* e : entries) ASSERT_TRUE(cfg.add_list_entry(KW_DIAL, e));
  }
  // All LIST_MAX slots are written, "-" for an unused one, followed by the keyword's own value.
  // Entries a and b give "a|b|", eight times "-|", then "1": the value is the index of the last
  // entry, and an empty list has no value, shown as "(none)".
  std::string dial_list_text() const {
    const std::vector<ListEntry>& list = cfg.list(KW_DIAL);
    std::string s;
    for (std::size_t i = 0; i < static_cast<std::size_t>(LIST_MAX); ++i)
      s += (i < list.size() ? list[i].text : std::string("-")) + "|";
    return s + value_text(KW_DIAL);
  }
};

// Ctrl-Home clears the line up to the cursor, which stands after the text, so it empties an entry.
// With a, b, c, d the keys Down, Enter, Ctrl-Home, Enter empty b: c and d move up and the value
// drops from 3 to 2. Blanks typed after an entry are cut ("B  " is stored as "B"), and Esc in the
// line drops the edit but stays in the list.
TEST_F(ListEditor, EntriesAreAddedChangedAndDeleted) {
  struct Case {
    std::initializer_list<const char*> start;
    const char* keys;
    const char* after;  // the ten slots, then the count marker
  } cases[] = {
      {{}, "<down><down><down><ret>a<ret><esc>", "a|-|-|-|-|-|-|-|-|-|0"},
      {{"a", "b", "c"}, "<end><ret>d<ret><esc>", "a|b|c|d|-|-|-|-|-|-|3"},
      {{"a", "b", "c", "d"}, "<down><ret><c-home><ret><esc>", "a|c|d|-|-|-|-|-|-|-|2"},
      {{"a"}, "<ret><c-home><ret><esc>", "-|-|-|-|-|-|-|-|-|-|(none)"},
      {{"a", "b"}, "<down><ret><c-home>B  <ret><esc>", "a|B|-|-|-|-|-|-|-|-|1"},
      {{"a", "b"}, "<down><ret><c-home>x<esc><down><ret>y<esc><esc>", "a|b|-|-|-|-|-|-|-|-|1"},
      // A new entry left empty leaves the list as it was; the next one still goes last.
      {{"a"}, "<down><down><ret><ret><down><ret>z<ret><esc>", "a|z|-|-|-|-|-|-|-|-|1"},
  };
  test::for_each_case(cases, [](const auto& c) { return c.keys; }, [&](const auto& c) {
    // One fixture serves the whole table, so entries of the case before would still be in the list
    // without this.
    reset();
    dials(c.start);
    keys(c.keys);
    edit_list_keyword(cfg, KW_DIAL);
    EXPECT_EQ(dial_list_text(), c.after);
    EXPECT_EQ(cfg.keyword_marked(KW_DIAL), std::string(c.after).find("(none)") == std::string::npos);
    // An empty queue shows that the editor took the whole script; a key left over would also be
    // read by the next case.
    EXPECT_EQ(backend.pending(), 0u);
  });
}

// An entry opens with the cursor after its text; one made by hand longer than the line is
// edited whole.
TEST_F(ListEditor, EntryLineGoesOnAfterTheTextAndKeepsLongEntriesWhole) {
  // The alphabet repeats, so neighbouring letters differ and a deletion one place off is noticed.
  // Index 1500 holds 's', since 1500 = 57 * 26 + 18.
  std::string long_entry;
  for (int i = 0; i < 3000; ++i) long_entry += static_cast<char>('a' + i % 26);
  std::string middle_deleted = long_entry;
  middle_deleted.erase(1500, 1);
  // Home followed by 1500 times Right puts the cursor on index 1500, the character that
  // erase(1500, 1) takes out of the expected text.
  std::string right_1500;
  for (int i = 0; i < 1500; ++i) right_1500 += "<right>";
  struct Case {
    std::string start;
    std::string keys;
    std::string entry;
  } cases[] = {
      {"44- 00-44-", "/<ret>", "44- 00-44-/"},
      {long_entry, "<home><del><ret>", long_entry.substr(1)},
      {long_entry, "<home>" + right_1500 + "<del><ret>", middle_deleted},
      {long_entry, "<ret>", long_entry},
      {long_entry, "<home><del><esc>", long_entry},
  };
  // Case names are cut to 20 characters because one script alone has more than 10000.
  test::for_each_case(cases, [](const auto& c) { return c.keys.substr(0, 20); }, [&](const auto& c) {
    reset();
    dials({c.start.c_str()});
    // The first Enter opens the entry in the first slot and the last Esc leaves the list, so the
    // table holds just the keys typed in the line itself.
    keys(("<ret>" + c.keys + "<esc>").c_str());
    edit_list_keyword(cfg, KW_DIAL);
    // Indexing an empty vector is undefined, so an entry that was lost has to stop the case here.
    ASSERT_FALSE(cfg.list(KW_DIAL).empty());
    EXPECT_EQ(cfg.list(KW_DIAL)[0].text, c.entry);
    EXPECT_EQ(backend.pending(), 0u);
  });
}

TEST_F(ListEditor, RowsShowEntriesOrNotDefinedAndTheFormatWindow) {
  dials({"44- 00-44-/"});
  // The third slot is empty, so Enter opens the line for a new entry. The two windows this adds
  // start at rows 8 and 11, which leaves the first slot (row 6) and the tenth (row 15) readable.
  keys("<down><down><ret>");
  // The picture has to be taken while the line is open; the two Esc after it close the line and
  // then the list.
  keys(test::SNAP);
  keys("<esc><esc>");
  edit_list_keyword(cfg, KW_DIAL);
  EXPECT_EQ(snap_glyphs(5, 4, 72), "╔═══════════════════════════════ Dial's ═══════════════════════════════╗");
  EXPECT_EQ(snap_glyphs(6, 5, 13), " 44- 00-44-/ ");
  EXPECT_EQ(snap_glyphs(15, 5, 13), " Not Defined ");
  EXPECT_EQ(snap_glyphs(8, 7, 67), "╔═════════════════════════════format══════════════════════════════╗");
  EXPECT_EQ(snap_glyphs(9, 8, 44), " -match string- -new prefix-/-new suffix-   ");
  EXPECT_EQ(snap_glyphs(11, 7, 67), "╔════════════════════════════ Dial's ═════════════════════════════╗");
}

// EXPECT_EXIT runs the block in a child process, so neither the changed byte nor the end of the
// program reaches the other tests.
TEST_F(ListEditor, AWriteThroughANullPointerEndsTheProgram) {
  EXPECT_EXIT(
      {
        null_check();
        null_guard_area()[0] ^= 1;
        keys("<ret>x<ret><esc>");
        edit_list_keyword(cfg, KW_DIAL);
      },
      ::testing::ExitedWithCode(3), "\nabnormal program termination\n");
}

TEST_F(ListEditor, OtherRowsHaveNoListEditor) {
  keys("x");
  edit_list_keyword(cfg, KW_SYSOP);
  // The one key still waiting proves that the editor returned without reading input for a keyword
  // that is no list.
  EXPECT_EQ(backend.pending(), 1u);
}

class RecordingDisk : public test::MemoryDisk {
 public:
  int mkdir(const std::string& path, mode_t mode) override {
    // Recorded before the call is passed on, so an attempt that fails is seen as well, as with
    // "no/parent".
    made.push_back(path);
    modes.push_back(mode);
    return MemoryDisk::mkdir(path, mode);
  }
  std::vector<std::string> made;
  std::vector<mode_t> modes;
};

class PathPicker : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    // Comes after the base SetUp, which installs its own disk; in the other order the picker would
    // look at that one. The configuration is still read from the base's disk, and the base
    // TearDown clears the pointer before rdisk goes away.
    set_program_disk(&rdisk);
    rdisk.put_dir("out");
    rdisk.put_dir("fido/out");
    rdisk.put("file.txt", "x");
  }
  RecordingDisk rdisk;
};

// The answers follow the Enter that ends the line. For "new", y creates the directory and the next
// key ends the message; nn declines both creating it and editing again, which keeps the value but
// leaves the keyword unmarked; ny goes back to the line, where another path can be typed.
TEST_F(PathPicker, DirectoriesGetTheirSeparatorAndMissingOnesAreCreated) {
  struct Case {
    const char* start;
    const char* keys;
    const char* value;
    bool marked;
    const char* made;  // the directory creation tried, or ""
  } cases[] = {
      {"out", "<ret>", "out/", true, ""},
      {"out", "<esc>", "out/", true, ""},  // Esc too: the value gets its separator
      {"out\\", "<ret>", "out\\", true, ""},
      // A backslash (a value copied from DOS) is read as "/"; the value keeps its text.
      {"fido\\out\\", "<ret>", "fido\\out\\", true, ""},
      {"fido\\new", "<ret>yx", "fido\\new/", true, "fido/new"},
      {"file.txt", "<ret>", "file.txt/", true, ""},  // any name counts, a file too
      {"/", "<ret>", "/", true, ""},
      {"new", "<ret>yx", "new/", true, "new"},
      {"new/", "<ret>Yx", "new/", true, "new"},
      {"new", "<ret>nn", "new/", false, ""},
      {"new", "<ret>ny<c-home>out<ret>", "out/", true, ""},
      {"no/parent", "<ret>ynn", "no/parent/", false, "no/parent"},
      {"no/parent", "<ret>yy<c-home>out<ret>", "out/", true, "no/parent"},
      {"out", "<c-home><ret>", "(none)", false, ""},
      // The blanks a comment left after the path ("Hold out/ ; the outbound") name no
      // folder: a path that ends in its separator stays exactly as stored.
      {"out/ ", "<ret>", "out/ ", true, ""},
      {"out/  ", "<esc>", "out/  ", true, ""},
      {"out ", "<ret>", "out/", true, ""},
      {"new/ ", "<ret>yx", "new/ ", true, "new"},
      {"new ", "<ret>yx", "new/", true, "new"},
  };
  test::for_each_case(cases, [](const auto& c) { return std::string(c.start) + " " + c.keys; }, [&](const auto& c) {
    reset();
    // Directories made by an earlier case would make the picker find the path and ask nothing. The
    // ones from SetUp stay, since many cases need them.
    rdisk.files.erase("new");
    rdisk.files.erase("fido/new");
    rdisk.made.clear();
    set(KW_HOLD, c.start);
    keys(c.keys);
    edit_path_value(cfg, KW_HOLD);
    EXPECT_EQ(value_text(KW_HOLD), c.value);
    EXPECT_EQ(cfg.keyword_marked(KW_HOLD), c.marked);
    EXPECT_EQ(rdisk.made.empty() ? "" : rdisk.made.back(), std::string(c.made));
    EXPECT_EQ(backend.pending(), 0u);
  });
}

TEST_F(PathPicker, NewDirectoriesAreMadeForTheUmaskToTrim) {
  set(KW_HOLD, "new");
  keys("<ret>yx");
  edit_path_value(cfg, KW_HOLD);
  // Stops before modes[0] is read if no directory was made.
  ASSERT_EQ(rdisk.modes.size(), 1u);
  // mkdir(2) takes the umask bits away itself: 0777 under a umask of 022 becomes 0755. A narrower
  // mode here would override a user's more open umask.
  EXPECT_EQ(rdisk.modes[0], 0777u);
}

// A file keyword gets no separator and nothing is created for it. When the name is not found, y or
// Y returns to the line, and the other keys tried here keep the value and its mark.
TEST_F(PathPicker, MissingFilesAreKeptOrEditedAgain) {
  struct Case {
    const char* start;
    const char* keys;
    const char* value;
    bool marked;
  } cases[] = {
      {"file.txt", "<ret>", "file.txt", true},
      {"file.txt  ", "<ret>", "file.txt  ", true},
      {"out", "<ret>", "out", true},  // a directory satisfies a file keyword
      {"gone.txt", "<ret>x", "gone.txt", true},
      {"gone.txt", "<ret><esc>", "gone.txt", true},
      {"gone.txt", "<ret>y<c-home>file.txt<ret>", "file.txt", true},
      {"gone.txt", "<ret>Y<esc>x", "gone.txt", false},  // re-edited, left with Esc: mark stays cleared
  };
  test::for_each_case(cases, [](const auto& c) { return c.keys; }, [&](const auto& c) {
    reset();
    set(KW_ABOUT, c.start);
    keys(c.keys);
    edit_path_value(cfg, KW_ABOUT);
    EXPECT_EQ(value_text(KW_ABOUT), c.value);
    EXPECT_EQ(cfg.keyword_marked(KW_ABOUT), c.marked);
    EXPECT_EQ(backend.pending(), 0u);
  });
}

TEST_F(PathPicker, LongPathsFitAndTheLineIsCentred) {
  // With 251 characters the path is far wider than the screen, so the line has to scroll while the
  // value stays whole.
  const std::string long_path = std::string(250, 'p') + "/";
  set(KW_HOLD, long_path.c_str());
  keys(test::SNAP);
  keys("<ret>nn");
  edit_path_value(cfg, KW_HOLD);
  EXPECT_EQ(value_text(KW_HOLD), long_path);
  EXPECT_EQ(snap_glyphs(11, 19, 2), "╔═");
  EXPECT_EQ(snap_glyphs(12, 19, 2), "║p");
}

// Eight values come out, 7 standing in from the first word that is no number: in "1 2 x 4" the 4
// is not reached. Numbers too large stop at 4294967295, -1 wraps round to the same value, and a
// ninth number is dropped.
TEST(ColorValues, ReadAsUnsignedNumbersUntilTheFirstThatIsNot) {
  struct Case {
    const char* text;
    const char* values;
  } cases[] = {
      {"", "7 7 7 7 7 7 7 7"},
      {"112 9 10 11  14 12 120 7", "112 9 10 11 14 12 120 7"},
      {"1 2 3", "1 2 3 7 7 7 7 7"},
      {"1 2 x 4", "1 2 7 7 7 7 7 7"},
      {"70000 4294967295 4294967296 99999999999999999999", "70000 4294967295 4294967295 4294967295 7 7 7 7"},
      {"-1 +5", "4294967295 5 7 7 7 7 7 7"},
      {"1 2 3 4 5 6 7 8 9", "1 2 3 4 5 6 7 8"},
  };
  test::for_each_case(cases, [](const auto& c) { return c.text; }, [&](const auto& c) {
    EXPECT_EQ(format_color_values(read_color_values(c.text)), c.values);
  });
}

class ColorEditor : public OptionsTest {};

// Up and Down step the low four bits, Left and Right the high four, and each half wraps by itself:
// 255 (0xFF) goes to 0xF0 with Up and to 0 with Right, while 7 goes to 0xF7, 247, with Left.
// Changing a colour while the flag is on starts from the flag's own set, so its first 112 becomes
// 113, and switches the flag off.
TEST_F(ColorEditor, SavesNumbersOrTheFlag) {
  struct Case {
    const char* colors;  // null: none
    bool vestrel;
    const char* keys;
    const char* after;  // Colors value
    bool vestrel_after;
  } cases[] = {
      {nullptr, false, "<f10>", "7 7 7 7 7 7 7 7", false},
      {nullptr, true, "<f10>", "(none)", true},
      {"1 2 3 4 5 6 7 8", false, "m<f10>", "(none)", true},
      {"1 2 3 4 5 6 7 8", false, "m<up><f10>", "113 9 10 11 14 12 120 7", false},
      {nullptr, false, "<down><f10>", "6 7 7 7 7 7 7 7", false},
      {nullptr, false, "<right><left><left><f10>", "247 7 7 7 7 7 7 7", false},
      {nullptr, false, "<s-tab><up><f10>", "7 7 7 7 7 7 7 8", false},
      {"255 7 7 7 7 7 7 7", false, "<up><right><f10>", "0 7 7 7 7 7 7 7", false},
      // The grey cursor keys do nothing here.
      {nullptr, false, "<g-up><f10>", "7 7 7 7 7 7 7 7", false},
      {"1 2 3 4 5 6 7 8", true, "<up>m<esc>", "1 2 3 4 5 6 7 8", true},
  };
  test::for_each_case(cases, [](const auto& c) { return c.keys; }, [&](const auto& c) {
    reset();
    if (c.colors != nullptr) set(KW_COLORS, c.colors);
    if (c.vestrel) set(KW_VESTREL);
    // Read before the editor runs, because Esc must leave this mark as it was while F10 sets it.
    const bool row_before = cfg.keyword_marked(ROW_COLORS_VESTREL);
    keys(c.keys);
    edit_colors(cfg);
    EXPECT_EQ(value_text(KW_COLORS), c.after);
    EXPECT_EQ(cfg.keyword_marked(KW_COLORS), std::string(c.after) != "(none)" && (c.colors != nullptr || !c.vestrel_after));
    EXPECT_EQ(cfg.keyword_marked(KW_VESTREL), c.vestrel_after);
    const bool saved = std::string(c.keys).find("<f10>") != std::string::npos;
    EXPECT_EQ(cfg.keyword_marked(ROW_COLORS_VESTREL), saved || row_before);
    EXPECT_EQ(backend.pending(), 0u);
  });
}

// A number outside 0-255 costs just its own area and reading goes on; a word that is no number
// flags its area and the written ones after it, as x and 4 in "1 2 x 4". Areas with nothing
// written show 7 unflagged.
TEST(StoredColors, AreasOutOfRangeOrNotNumbersAreFlaggedAndShownAs7) {
  struct Case {
    const char* text;
    const char* values;
    const char* flagged;  // one digit an area
  } cases[] = {
      {"", "7 7 7 7 7 7 7 7", "00000000"},
      {"112 9 10 11  14 12 120 7", "112 9 10 11 14 12 120 7", "00000000"},
      {"-1 4294967296 99999999999999999999 256 255 0 +5", "7 7 7 7 255 0 5 7", "11110000"},
      {"1 2 x 4", "1 2 7 7 7 7 7 7", "00110000"},
      {"1 2 3", "1 2 3 7 7 7 7 7", "00000000"},
      {"1 12ab 3", "1 7 7 7 7 7 7 7", "01100000"},
  };
  test::for_each_case(cases, [](const auto& c) { return c.text; }, [&](const auto& c) {
    const StoredColors stored = read_stored_colors(c.text);
    EXPECT_EQ(format_color_values(stored.values), c.values);
    std::string flagged;
    for (bool f : stored.flagged) flagged += f ? '1' : '0';
    EXPECT_EQ(flagged, c.flagged);
  });
}

// F10 keeps the stored numbers of the areas nobody changed exactly as they were written.
TEST_F(ColorEditor, SaveRewritesOnlyTheChangedAreas) {
  // The first three cannot be shown as colours and appear as 7. Up on the second area therefore
  // writes 8, and Up then Down ends on the value shown at the start, which counts as no change and
  // keeps the odd text.
  const char* const odd = "-1 4294967296 99999999999999999999 1 2 3 4 5";
  struct Case {
    const char* colors;
    const char* keys;
    const char* after;
  } cases[] = {
      {odd, "<f10>", odd},
      {odd, "<up><down><f10>", odd},
      {odd, "<tab><tab><tab><up><f10>", "-1 4294967296 99999999999999999999 2 2 3 4 5"},
      {odd, "<tab><up><f10>", "-1 8 99999999999999999999 1 2 3 4 5"},
      {"1  2   3", "<up><f10>", "2  2   3"},
      {"1 2 3", "<s-tab><up><f10>", "1 2 3 7 7 7 7 8"},
      {"1 2 x 4", "<f10>", "1 2 x 4"},
      {"1 2 x 4", "<tab><tab><up><f10>", "1 2 8 4"},
      {"70000 9 10 11 14 12 120 99999999999", "<tab><up><f10>", "70000 10 10 11 14 12 120 99999999999"},
  };
  test::for_each_case(cases, [](const auto& c) { return std::string(c.colors) + " " + c.keys; }, [&](const auto& c) {
    reset();
    set(KW_COLORS, c.colors);
    keys(c.keys);
    edit_colors(cfg);
    EXPECT_EQ(value_text(KW_COLORS), c.after);
    EXPECT_TRUE(cfg.keyword_marked(KW_COLORS));
    EXPECT_EQ(backend.pending(), 0u);
  });
}

TEST_F(ColorEditor, AreasWithoutAColourAreShownAs7AndNamedOnTheStatusLine) {
  set(KW_COLORS, "-1 4294967295 99999999999999999999 11 14 12 120 7");
  keys(test::SNAP);
  keys("<esc>");
  edit_colors(cfg);
  EXPECT_EQ(snap_glyphs(24, 10, 55), " Frame, Setting, Today: not a colour 0-255, shown as 7 ");
  EXPECT_EQ(snap_attrs(4, 19, 1), "07");  // Setting: light grey on black, not 0xFF
  EXPECT_EQ(snap_attrs(4, 47, 1), "0B");  // Pending, as stored
  set(KW_COLORS, "112 9 10 11 14 12 120 7");
  // Without a second picture snap_glyphs now returns an empty string and the check fails, instead
  // of reading the first screen again.
  backend.snaps.clear();
  keys(test::SNAP);
  keys("<esc>");
  edit_colors(cfg);
  EXPECT_EQ(snap_glyphs(24, 10, 5), "─────");  // nothing to say: the box's own line
}

TEST_F(ColorEditor, NestedAreasKeepTheirColoursAndTheScreenIsRepaintedAfterwards) {
  set(KW_COLORS, "112 9 10 11 14 12 120 7");
  // Three Tabs reach the fourth area, stored as 11 (0x0B); Right raises its background by one, to
  // 0x1B. The bar inside it belongs to the seventh area, 120, and has to stay 0x78.
  keys("<tab><tab><tab><right>");
  keys(test::SNAP);
  keys("<esc>");
  edit_colors(cfg);
  EXPECT_EQ(snap_attrs(4, 47, 1), "1B");   // Pending, recoloured
  EXPECT_EQ(snap_attrs(5, 49, 1), "78");   // the HighLite bar inside it, as it was
  EXPECT_EQ(snap_glyphs(3, 46, 1), "╔");   // the current area is outlined double
  EXPECT_EQ(snap_glyphs(2, 17, 1), "┌");
  EXPECT_EQ(snap_glyphs(20, 10, 54), "<M>    Vestrel colors       <UP><DOWN>      foreground");
  EXPECT_EQ(test::row_glyphs(physical_screen(), 12, 0, 3), "▒▒▒");
  EXPECT_EQ(test::row_attrs(physical_screen(), 24, 79, 1), "10");
}

}  // namespace
}  // namespace zant
