// The options menu (hot keys, the save prompt, the entry kept between visits) and the
// group forms (flag rows in place, the bar after an editor, sub-forms).
#include <string>

#include "options/group_form.h"
#include "options/options_menu.h"
#include "options_fixture.h"
#include "support/table_cases.h"

namespace zant {
namespace {

using test::OptionsTest;

class OptionsMenu : public OptionsTest {
 protected:
  std::string written() const { return disk.has("binkley.cfg") ? disk.get("binkley.cfg") : "(not written)"; }
};

TEST_F(OptionsMenu, OnlyYesToTheSavePromptWrites) {
  struct Case {
    const char* answer;
    bool writes;
  } cases[] = {
      {"y", true}, {"Y", true}, {"n", false}, {"<ret>", false}, {"<esc>", false},
      // F1 shows help and is no answer: the prompt waits for one.
      {"<f1>y", true}, {"<f1>n", false},
  };
  test::for_each_case(cases, [](const auto& c) { return c.answer; }, [&](const auto& c) {
    disk.files.clear();
    reset();
    set(KW_GONG);
    keys("<esc>");
    keys(c.answer);
    options_menu(cfg);
    EXPECT_EQ(written(), c.writes ? "Gong\r\n" : "(not written)");
    EXPECT_EQ(backend.pending(), 0u);
  });
}

TEST_F(OptionsMenu, LeavingTwiceWritesTwiceEachTimeComplete) {
  set(KW_GONG);
  keys("bw<esc><esc>y");
  options_menu(cfg);
  EXPECT_EQ(written(), "Gong\r\nNoWazoo\r\n");
  keys("bg<esc><esc>y");
  options_menu(cfg);
  EXPECT_EQ(written(), "NoWazoo\r\n");
  EXPECT_EQ(disk.get("binkley.cfg.bak"), "Gong\r\nNoWazoo\r\n");
}

TEST_F(OptionsMenu, YesWritesOnlyAChangeAndNeverOverAnotherProgramsVersionUnasked) {
  const char* const read_text = "; node\r\nGong\r\n";
  struct Case {
    const char* keys;
    bool changed_since;  // another program rewrote the file after it was read
    const char* file;    // binkley.cfg afterwards
    const char* backup;  // binkley.cfg.bak afterwards, or null for none
  } cases[] = {
      // Nothing changed: nothing is written, not even a backup.
      {"<esc>y", false, read_text, nullptr},
      {"<esc>y", true, "; other\r\n", nullptr},
      {"bw<esc><esc>y", false, "; node\r\nGong\r\nNoWazoo\r\n", read_text},
      // The other program's version is replaced only on Y; on any other key it stays and
      // so does the menu (left here with Esc and N).
      {"bw<esc><esc>yn<esc>n", true, "; other\r\n", nullptr},
      {"bw<esc><esc>yy", true, "; node\r\nGong\r\nNoWazoo\r\n", "; other\r\n"},
  };
  test::for_each_case(cases, [](const auto& c) { return c.keys; }, [&](const auto& c) {
    disk.files.clear();
    disk.put("binkley.cfg", read_text);
    reset();
    if (c.changed_since) disk.put("binkley.cfg", "; other\r\n");
    keys(c.keys);
    options_menu(cfg);
    EXPECT_EQ(written(), c.file);
    EXPECT_EQ(disk.has("binkley.cfg.bak"), c.backup != nullptr);
    if (c.backup != nullptr) {
      EXPECT_EQ(disk.get("binkley.cfg.bak"), c.backup);
    }
    EXPECT_EQ(backend.pending(), 0u);
  });
}

TEST_F(OptionsMenu, SharedHotKeysChooseTheEntryAddedFirst) {
  // S opens Misc Setup (where R switches Rev3), never the Shells list.
  keys("sr<esc><esc>y");
  options_menu(cfg);
  EXPECT_EQ(written(), "Rev3\r\n");
  // M opens the Macros list, never the Modem Setup form. (The save keeps the file's line
  // and adds the new keyword after it.)
  keys("m<ret>1 ATZ<ret><esc><esc>y");
  options_menu(cfg);
  EXPECT_EQ(written(), "Rev3\r\nMacro 1 ATZ\r\n");
}

TEST_F(OptionsMenu, TheEntryChosenLastIsCurrentAgain) {
  // Files Options, left with Esc, is still under the bar: Enter opens it again, where W
  // switches OverWrite.
  keys("f<esc><ret>w<esc><esc>y");
  options_menu(cfg);
  EXPECT_EQ(written(), "OverWrite\r\n");
}

TEST_F(OptionsMenu, ScreenWithFrameTitleAndShadow) {
  keys(test::SNAP);
  keys("<esc>n");
  options_menu(cfg);
  EXPECT_EQ(snap_glyphs(7, 29, 22), "╔[ Binkley Options ]═╗");
  EXPECT_EQ(snap_glyphs(8, 29, 22), "║   Binkley Setup    ║");
  EXPECT_EQ(snap_glyphs(16, 29, 22), "║   Shells           ║");
  EXPECT_EQ(snap_glyphs(17, 29, 22), "╚════════════════════╝");
  std::string frame_row;
  for (int i = 0; i < 22; ++i) frame_row += "17";
  EXPECT_EQ(snap_attrs(7, 29, 22), frame_row);
  std::string first_row = "17";
  for (int i = 0; i < 20; ++i) first_row += "0F";
  first_row += "170000";
  EXPECT_EQ(snap_attrs(8, 29, 24), first_row);
  std::string shadow_row = "07";  // a blank screen under the menu
  for (int i = 0; i < 22; ++i) shadow_row += "00";
  EXPECT_EQ(snap_attrs(18, 30, 23), shadow_row);
}

class GroupForms : public OptionsTest {
 protected:
  std::string written() const { return disk.has("binkley.cfg") ? disk.get("binkley.cfg") : "(not written)"; }
};

TEST_F(GroupForms, FlagRowChangesAtOnceAndBackAgain) {
  keys("w");
  keys(test::SNAP);
  keys("w");
  keys(test::SNAP);
  keys("<esc>");
  run_group_form(cfg, BINKLEY_SETUP_FORM);
  ASSERT_EQ(backend.snaps.size(), 2u);
  EXPECT_EQ(test::row_glyphs(backend.snaps[0], 14, 30, 17), "NoWazoo        √ ");
  EXPECT_EQ(test::row_glyphs(backend.snaps[1], 14, 30, 17), "NoWazoo          ");
  EXPECT_FALSE(cfg.keyword_marked(KW_NOWAZOO));
}

TEST_F(GroupForms, SharedKeysChooseTheFirstRow) {
  struct Case {
    const GroupForm* form;
    const char* keys;
    int on;  // the only keyword marked afterwards, or -1
  } cases[] = {
      {&BINKLEY_SETUP_FORM, "w", KW_NOWAZOO},
      // With the bar moved to NoResync, w still chooses NoWazoo (and switches it off).
      {&BINKLEY_SETUP_FORM, "w<down>w", -1},
      {&NET_OPTIONS_FORM, "f<c-home>x<ret>", KW_AFTERMAIL},
      {&NET_OPTIONS_FORM, "j<down><ret>", KW_JANUSBAUD},
      {&MODEM_OPTIONS_FORM, "t<c-home>x<ret>", KW_TERMINIT},
      {&MISC_OPTIONS_FORM, "n<c-home>x<ret>", KW_BBSNOTE},
      {&MISC_OPTIONS_FORM, "t<c-home>1<ret>", KW_TIMEOUT},
      {&PROTECT_FILES_FORM, "r<c-home>1<ret>", KW_PROTREQLIM},
      {&KNOWN_FILES_FORM, "R<c-home>1<ret>", KW_KNOWNREQLIM},
  };
  test::for_each_case(cases, [](const auto& c) { return c.keys; }, [&](const auto& c) {
    reset();
    keys(c.keys);
    keys("<esc>");
    run_group_form(cfg, *c.form);
    for (int row = 0; row < KEYWORD_COUNT; ++row) EXPECT_EQ(cfg.keyword_marked(row), row == c.on) << keyword_text(row);
    EXPECT_EQ(backend.pending(), 0u);
  });
}

TEST_F(GroupForms, BarStaysOnTheEditedRowAndFormsStartOnTheirFirstRow) {
  // After the number editor the bar is on MaxReq: Enter opens it again.
  keys("m<c-home>5<ret><ret><up><ret><esc>");
  run_group_form(cfg, FILE_OPTIONS_FORM);
  EXPECT_EQ(value_text(KW_MAXREQ), "6");
  // Opened again, the form starts on BoxType whatever row was used before.
  keys("<down><down><esc>");
  run_group_form(cfg, BINKLEY_SETUP_FORM);
  keys("<ret><c-home>4<ret><esc>");
  run_group_form(cfg, BINKLEY_SETUP_FORM);
  EXPECT_EQ(value_text(KW_BOXTYPE), "4");
}

TEST_F(GroupForms, SubFormReturnsToItsRow) {
  // Esc in Known files comes back with the bar on "Known files ..": Down is MaxReq.
  keys("k<esc><down><ret><c-home>3<ret><esc>");
  run_group_form(cfg, FILE_OPTIONS_FORM);
  EXPECT_EQ(value_text(KW_MAXREQ), "3");
  keys("pm<c-home>9<ret><esc><esc>");
  run_group_form(cfg, FILE_OPTIONS_FORM);
  EXPECT_EQ(value_text(KW_PROTMAXBYTES), "9");
}

TEST_F(GroupForms, EmptyingATextValueRemovesTheMarkOnTheForm) {
  set(KW_READER, "msged");
  keys("r<c-home><ret>");
  keys(test::SNAP);
  keys("<esc>");
  run_group_form(cfg, BINKLEY_SETUP_FORM);
  EXPECT_EQ(snap_glyphs(20, 30, 17), "Reader           ");
  EXPECT_EQ(snap_attrs(20, 30, 1), "0F");
  EXPECT_FALSE(cfg.keyword_marked(KW_READER));
}

}  // namespace
}  // namespace zant
