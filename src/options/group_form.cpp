#include "options/group_form.h"

#include "colors/color_editor.h"
#include "config/config_file.h"
#include "config/keywords.h"
#include "dialog/colors.h"
#include "dialog/desktop.h"
#include "dialog/help.h"
#include "dialog/menu_loop.h"
#include "dialog/message.h"
#include "help/help_viewer.h"
#include "kit/menu.h"
#include "kit/screen.h"
#include "options/edit_tools.h"
#include "options/list_editor.h"
#include "options/number_choice.h"
#include "options/path_picker.h"
#include "options/pickers.h"

namespace zant {

namespace {

// An item's menu row is its place in the array: run_group_form counts from 0 and reads just the
// keyword and the keys, so keep the leading numbers in step with the order. What choosing a row
// does depends on its type in keyword_table, not on this table. Four rows here share the keys Ww.
constexpr form_item BINKLEY_SETUP_ITEMS[] = {
    {0, KW_BOXTYPE, "Bb"},       {1, ROW_COLORS_VESTREL, "Cc"}, {2, KW_CURSORCOL, "Uu"},
    {3, KW_CURSORROW, "Ss"},     {4, KW_UNATTENDED, "Aa"},      {5, KW_NOFULLSCREEN, "Ff"},
    {6, KW_GONG, "Gg"},          {7, ROW_MULTITASKING, "Mm"},   {8, KW_LOGLEVEL, "Ll"},
    {9, KW_NOWAZOO, "Ww"},       {10, KW_NORESYNC, "Ww"},       {11, KW_NOSEALINK, "Ww"},
    {12, KW_NOZEDZAP, "Ww"},     {13, KW_NOSLO, "Nn"},          {14, KW_POLLTRIES, "Pp"},
    {15, KW_READER, "Rr"},
};

// Each row has a letter of its own here, not always the first of its keyword: KW_AVAIL answers to
// Vv, as Aa belongs to KW_ABOUT.
constexpr form_item FILE_OPTIONS_ITEMS[] = {
    {0, KW_ABOUT, "Aa"},        {1, KW_AVAIL, "Vv"},        {2, KW_DOWNLOADS, "Dd"},
    {3, KW_HOLD, "Hh"},         {4, KW_INCLUDE, "Ii"},      {5, ROW_KNOWN_FILES, "Kk"},
    {6, KW_MAXREQ, "Mm"},       {7, KW_NETMAIL, "Nn"},      {8, KW_OKFILE, "Oo"},
    {9, KW_OVERWRITE, "Ww"},    {10, KW_REQONUS, "Rr"},     {11, KW_REQTEMPLATE, "Tt"},
    {12, KW_SCRIPTPATH, "Ss"},  {13, KW_STATUSLOG, "Ll"},   {14, ROW_PROT_FILES, "Pp"},
};

constexpr form_item MODEM_OPTIONS_ITEMS[] = {
    {0, KW_ANSWER, "Aa"},     {1, KW_BAUD, "Bb"},        {2, KW_BUSY, "Uu"},       {3, KW_CARRIER, "Cc"},
    {4, KW_DTRHIGH, "Dd"},    {5, KW_INIT, "Ii"},        {6, KW_LOCKBAUD, "Ll"},   {7, KW_MAXPORT, "Mm"},
    {8, KW_MODEMTRANS, "Oo"}, {9, KW_TERMINIT, "Tt"},    {10, KW_PORT, "Pp"},      {11, KW_PREDIAL, "Rr"},
    {12, KW_PREFIX, "Ee"},    {13, KW_PREINIT, "Tt"},    {14, KW_SAMERING, "Ss"},  {15, KW_SLOWMODEM, "Ww"},
    {16, KW_SUFFIX, "Ff"},
};

constexpr form_item NET_OPTIONS_ITEMS[] = {
    {0, KW_ADDRESS, "Aa"},    {1, KW_NOZONES, "Nn"},          {2, KW_PRIVATENET, "Pp"},  {3, KW_SYSOP, "Ss"},
    {4, KW_SYSTEM, "Yy"},     {5, KW_AFTERMAIL, "Ff"},        {6, KW_CLEANUP, "Cc"},     {7, KW_EXTRNMAIL, "Ee"},
    {8, KW_MAILNOTE, "Mm"},   {9, KW_NOPICKUP, "Oo"},         {10, KW_PACKER, "Rr"},     {11, KW_NODELIST, "Dd"},
    {12, ROW_NODELIST_TYPE, "Ll"}, {13, KW_FTS_0001, "Ff"},   {14, KW_JANUSBAUD, "Jj"},  {15, KW_JANUSOK, "Jj"},
};

constexpr form_item MISC_OPTIONS_ITEMS[] = {
    {0, KW_APPLICATION, "Aa"},  {1, KW_ANSWERBACK, "Kk"},   {2, KW_AUTOBAUD, "Uu"},   {3, KW_BANNER, "Bb"},
    {4, KW_BBS, "Ss"},          {5, KW_BBSNOTE, "Nn"},      {6, KW_CAPTUREFILE, "Cc"}, {7, KW_DOINGMAIL, "Dd"},
    {8, KW_ENTERBBS, "Ee"},     {9, KW_REV3, "Rr"},         {10, KW_SCREENBLANK, "Ll"}, {11, KW_SMALLWINDOW, "Ww"},
    {12, KW_SWAPDIR, "Pp"},     {13, KW_TIMEOUT, "Tt"},     {14, KW_FLAGS, "Ff"},     {15, KW_TASKNUMBER, "Tt"},
    {16, KW_NOCOLLIDE, "Nn"},
};

// Same order and same keys as KNOWN_FILES_ITEMS, so a change to one table alone makes the two
// forms behave differently.
constexpr form_item PROTECT_FILES_ITEMS[] = {
    {0, KW_PROTABOUT, "aA"},   {1, KW_PROTAVAIL, "Aa"},   {2, KW_PROTREQLIM, "rR"},    {3, KW_PROTREQLIST, "Ll"},
    {4, KW_PROTINBOUND, "Ii"}, {5, KW_PROTREQTPL, "Tt"},  {6, KW_PROTMAXBYTES, "Mm"},
};

constexpr form_item KNOWN_FILES_ITEMS[] = {
    {0, KW_KNOWNABOUT, "aA"},   {1, KW_KNOWNAVAIL, "Aa"},  {2, KW_KNOWNREQLIM, "rR"},    {3, KW_KNOWNREQLIST, "Ll"},
    {4, KW_KNOWNINBOUND, "Ii"}, {5, KW_KNOWNREQTPL, "Tt"}, {6, KW_KNOWNMAXBYTES, "Mm"},
};

// Hands a chosen row to the editor of its type; the form is off the screen meanwhile.
void edit_row(ConfigFile& cfg, int k) {
  // A value with characters the screen cannot show would lose them to the first key.
  if (!cfg.shown_exactly(k)) {
    ask(cfg.unshowable_notice(k).c_str());
    return;
  }
  switch (cfg.row(k).type) {
    case KT_DIR:
    case KT_FILE: edit_path_value(cfg, k); break;
    case KT_LIST: edit_list_keyword(cfg, k); break;
    case KT_TEXT:
    case KT_TEXT_ALT: edit_text_value(cfg, k, 20); break;
    case KT_NUMBER: edit_number_value(cfg, k); break;
    case KT_MODEM: edit_text_value(cfg, k, 40); break;
    case KT_NOTE: edit_text_value(cfg, k, 500); break;
    case KT_LINE: edit_text_value(cfg, k, 80); break;
    case KT_CHOICE: edit_choice_value(cfg, k); break;
    case KT_COLORS:
      edit_colors(cfg);
      // The editor repainted the whole screen with the background pattern: the title and
      // the status line come back with it.
      show_title_and_status();
      break;
    case KT_KNOWN_FILES: known_files_form(cfg); break;
    case KT_MULTITASK: pick_multitasking(cfg); break;
    case KT_NODELIST: pick_nodelist_type(cfg); break;
    case KT_PROT_FILES: protect_files_form(cfg); break;
    default: break;
  }
}

}  // namespace

// The numbers are the screen row and column. A form of 17 items starts at row 4 and one of 16 at
// row 5, so both end at row 20, clear of the status line on row 24. The two forms opened from
// another form sit further down and to the right.
const GroupForm BINKLEY_SETUP_FORM = {" Binkley Setup ", BINKLEY_SETUP_ITEMS, 5, 30};
const GroupForm FILE_OPTIONS_FORM = {" File Options ", FILE_OPTIONS_ITEMS, 5, 30};
const GroupForm MODEM_OPTIONS_FORM = {" Modem Options ", MODEM_OPTIONS_ITEMS, 4, 30};
const GroupForm NET_OPTIONS_FORM = {" Net Options ", NET_OPTIONS_ITEMS, 5, 30};
const GroupForm MISC_OPTIONS_FORM = {" Misc. Options ", MISC_OPTIONS_ITEMS, 4, 30};
const GroupForm PROTECT_FILES_FORM = {" Protect files ", PROTECT_FILES_ITEMS, 10, 32};
const GroupForm KNOWN_FILES_FORM = {" Known files ", KNOWN_FILES_ITEMS, 10, 32};

int run_group_form(ConfigFile& cfg, int label_width, const char* title, const form_item* items, int item_count, int screen_row,
                   int screen_column, int first_item) {
  int current = first_item;
  const int attr = window_color(ColorRole::Menu);
  for (;;) {
    const WhereRecord where = window_at(screen_row, screen_column);
    Menu* menu = menu_create(item_count, label_width, attr, 15, attr | 8, attr);
    if (menu == nullptr) return FORM_DONE;
    for (int i = 0; i < item_count; ++i) {
      menu_add_item(menu, i, 0, 0, cfg.row(items[i].keyword).name, items[i].keys,
                    MA_END_READ);
    }
    menu_key(menu, 0, 0, keys::F1.ch, keys::F1.scan, MA_END_READ, MK_BIND);
    menu_display(menu, where, item_count, label_width, 0, 0, options_border(window_color(ColorRole::OptionsFrame), title));

    for (;;) {
      // F1 shows the topic of the row under the bar: its name field.
      const MenuChoice choice = run_menu(
          menu, current, 0, MR_START_AT | MR_RESUME,
          [&cfg, items, item_count](int row) {
            return row >= 0 && row < item_count ? cfg.row(items[row].keyword).name : nullptr;
          },
          AfterHelp::Resume, [menu](int row) { menu_highlight(menu, row, 0, 1); });
      if (choice.row >= 0 && choice.row < item_count) current = choice.row;
      const int k = items[current].keyword;
      const keyword_entry& entry = cfg.row(k);
      if (choice.key.ch == keys::ESC.ch || entry.type == KT_NONE) {
        win_remove(menu_window(menu));
        menu_destroy(menu);
        return FORM_DONE;
      }
      if (entry.type == KT_FLAG) {
        cfg.toggle_mark(k);
        menu_add_item(menu, current, 0, 0, entry.name, items[current].keys, MA_END_READ);
        continue;
      }
      break;
    }
    win_remove(menu_window(menu));
    menu_destroy(menu);
    edit_row(cfg, items[current].keyword);
  }
}

int run_group_form(ConfigFile& cfg, const GroupForm& form) {
  return run_group_form(cfg, FORM_LABEL_WIDTH, form.title, form.items.data(), static_cast<int>(form.items.size()),
                        form.screen_row, form.screen_column, 0);
}

void protect_files_form(ConfigFile& cfg) { run_group_form(cfg, PROTECT_FILES_FORM); }

void known_files_form(ConfigFile& cfg) { run_group_form(cfg, KNOWN_FILES_FORM); }

}  // namespace zant
