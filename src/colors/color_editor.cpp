/*
 * Lets the user pick eight colours on a sketch of a screen and converts them to and from their
 * stored decimal text. Drawing loads the slots from the configuration and keeps a snapshot of the
 * opening numbers. A key loop then changes the slots and repaints, and the configuration is
 * written only when F10 ends the loop. The save compares the slots with the snapshot, so the text
 * of untouched areas can survive. The parsing and replacing functions at the end share a record of
 * where each number stands in that text.
 */
#include "colors/color_editor.h"

#include <cstring>
#include <limits>

#include "base/key_codes.h"
#include "config/config_file.h"
#include "config/keywords.h"
#include "dialog/colors.h"
#include "dialog/desktop.h"
#include "dialog/help.h"
#include "help/help_viewer.h"
#include "kit/screen.h"

namespace zant {

namespace {

constexpr int SLOTS = 8;
constexpr int STYLE_SINGLE = 0;
constexpr int STYLE_DOUBLE = 15;
constexpr Attr HELP_BOX_ATTR = 0x17;

// Corners are inclusive. An area's index here is also its position in the stored Colors value.
struct SlotPlace {
  int top, left, bottom, right;
  const char* label;  // null: slot 0 has none
  int label_row, label_col;
};

// Areas 1 to 5 lie inside area 0, area 6 lies inside area 3 and area 7 inside area 4. Painting in
// ascending order therefore leaves the inner areas visible.
constexpr SlotPlace SLOT_PLACES[SLOTS] = {
    {2, 17, 18, 63, nullptr, 0, 0},
    {3, 18, 7, 32, "Setting", 4, 21},
    {3, 33, 7, 45, "Today", 4, 36},
    {3, 46, 7, 62, "Pending", 4, 50},
    {8, 18, 13, 62, "Activity", 9, 35},
    {14, 18, 17, 62, "Transfer", 15, 35},
    {5, 48, 6, 61, "<- HighLite", 5, 64},
    {10, 27, 12, 51, "Popup", 11, 35},
};

constexpr const char* HELP_LINES[4] = {
    "<M>    Vestrel colors       <UP><DOWN>      foreground",
    "<F1>   Help                    <LEFT><RIGHT>   background",
    "<F10>  Save Colors             <TAB>/<SH-TAB>  Switch windows",
    "<ESC>  No Save",
};

// value is what gets saved, while fg and bg drive the arrow keys and the fills. Whoever sets one
// side must set the other, as load and change do, or the outline and the fill show different
// colours.
struct Slot {
  std::uint32_t value = 7;  // as stored; the screen shows its low byte
  int fg = 7;
  int bg = 0;
};

Attr shown_attr(const Slot& slot) { return static_cast<Attr>(slot.value & 0xFF); }

// The low four bits are the foreground and the next four the background: 120 is 0x78, so fg is 8
// and bg is 7.
void split(Slot& slot) {
  slot.fg = static_cast<int>(slot.value & 0x0F);
  slot.bg = static_cast<int>((slot.value >> 4) & 0x0F);
}

// The end column is inclusive, hence the minus one; text must not be empty, or the end would fall
// left of the start.
void write_text(int row, int col, const char* text, int fg, int bg) {
  screen_write(row, col, row, col + static_cast<int>(std::strlen(text)) - 1, text, 0, fg, bg, 0);
}

void outline(const Slot* slots, int i, int style) {
  const SlotPlace& p = SLOT_PLACES[i];
  box_draw(p.top, p.left, p.bottom, p.right, style, ' ', shown_attr(slots[i]));
}

// Takes in the border cells as well but passes no frame style or text, unlike outline.
void recolour(const Slot* slots, int i) {
  const SlotPlace& p = SLOT_PLACES[i];
  screen_attr_fill(p.top, p.left, p.bottom, p.right, slots[i].fg, slots[i].bg);
}

class ColorEditor {
 public:
  explicit ColorEditor(ConfigFile& cfg) : cfg_(cfg) {}

  void run() {
    draw();
    for (;;) {
      const KeyEvent key = read_key();
      if (key == keys::UP) {
        change(+1, 0);
      } else if (key == keys::DOWN) {
        change(-1, 0);
      } else if (key == keys::RIGHT) {
        change(0, +1);
      } else if (key == keys::LEFT) {
        change(0, -1);
      } else if (key == keys::TAB) {
        select((current_ + 1) % SLOTS);
      } else if (key == keys::SHIFT_TAB) {
        // Adding SLOTS - 1 instead of subtracting one keeps the remainder from going negative:
        // from slot 0 it gives 7.
        select((current_ + SLOTS - 1) % SLOTS);
      } else if (key == keys::F10) {
        save();
        break;
      } else if (key == keys::ESC) {
        break;
      } else if (key == keys::F1) {
        show_help("color help");
      } else if ((key.ch == 'M' || key.ch == 'm') && key.scan == 50) {
        load_alternative();
      }
    }
    paint_desktop();
  }

 private:
  void draw() {
    box_draw(19, 9, 24, 71, STYLE_SINGLE, ' ', HELP_BOX_ATTR);
    screen_scroll(0, HELP_BOX_ATTR, 20, 10, 23, 70, 0);
    for (int r = 0; r < 4; ++r) write_text(20 + r, 10, HELP_LINES[r], 15, 1);
    write_text(5, 64, "<- HighLite", 15, 1);

    // A stored Colors value wins over the Vestrel mark; whether Colors itself is marked is not
    // looked at.
    if (const std::string* colors = cfg_.value(KW_COLORS)) {
      stored_text_ = *colors;
      stored_ = read_stored_colors(*colors);
      has_stored_ = true;
      load(stored_.values);
      alternative_ = false;
      // Needs the help box already drawn, since the notice is written over its bottom line.
      say_flagged_areas();
    } else if (cfg_.keyword_marked(KW_VESTREL)) {
      load(read_color_values(VESTREL_COLORS));
      alternative_ = true;
    } else {
      load(read_color_values(""));
      alternative_ = false;
    }
    for (int i = 0; i < SLOTS; ++i) {
      const SlotPlace& p = SLOT_PLACES[i];
      // save compares against this snapshot to find out which areas changed.
      start_[i] = slots_[i].value;
      if (i != 0) screen_scroll(0, shown_attr(slots_[i]), p.top, p.left, p.bottom, p.right, 0);
      outline(slots_, i, STYLE_SINGLE);
    }
    // The labels take the colours of the areas they are written into.
    for (const SlotPlace& p : SLOT_PLACES) {
      if (p.label == nullptr) continue;
      cursor_move(p.label_row, p.label_col);
      write_text(p.label_row, p.label_col, p.label, -1, -1);
    }
    current_ = 0;
  }

  void load(const std::array<std::uint32_t, 8>& values) {
    for (int i = 0; i < SLOTS; ++i) {
      slots_[i].value = values[static_cast<std::size_t>(i)];
      split(slots_[i]);
    }
  }

  void change(int fg_step, int bg_step) {
    Slot& slot = slots_[current_];
    // Both halves wrap within 0-15: 15 goes up to 0, and 0 goes down to 15. Starting from value 7,
    // one press of Right gives bg 1 and value 23.
    slot.fg = (slot.fg + fg_step + 16) % 16;
    slot.bg = (slot.bg + bg_step + 16) % 16;
    slot.value = static_cast<std::uint32_t>(((slot.bg << 4) | slot.fg) & 0xFF);
    // One edit after M makes this an ordinary set of numbers, so save writes a Colors value
    // instead of the Vestrel mark.
    alternative_ = false;
    // Area 0 encloses areas 1 to 5, so filling its rectangle would recolour them all; only its
    // frame is redrawn.
    if (current_ == 0) {
      outline(slots_, 0, STYLE_DOUBLE);
      return;
    }
    recolour(slots_, current_);
    // The nested areas stay on top of the ones around them.
    recolour(slots_, 6);
    recolour(slots_, 7);
  }

  void select(int next) {
    // The old frame must be redrawn before current_ moves on, or two areas would keep the double
    // frame.
    outline(slots_, current_, STYLE_SINGLE);
    current_ = next;
    outline(slots_, current_, STYLE_DOUBLE);
  }

  void load_alternative() {
    // start_ keeps the opening numbers. If the user edits an area after this, save treats every
    // area that differs from the opening as changed, not just the edited one.
    load(read_color_values(VESTREL_COLORS));
    for (int i = 0; i < SLOTS; ++i) {
      if (i != 0) recolour(slots_, i);
      outline(slots_, i, STYLE_SINGLE);
    }
    alternative_ = true;
  }

  void save() {
    if (alternative_) {
      cfg_.set_mark(KW_VESTREL);
      cfg_.clear_mark(KW_COLORS);
      cfg_.set_mark(ROW_COLORS_VESTREL);
      // The value has to go as well as the mark, because draw would otherwise find it first and
      // ignore Vestrel next time.
      cfg_.clear_keyword_value(KW_COLORS);
      return;
    }
    std::array<std::uint32_t, 8> values{};
    std::array<bool, 8> changed{};
    for (int i = 0; i < SLOTS; ++i) {
      values[static_cast<std::size_t>(i)] = slots_[i].value;
      // An area changed and then set back counts as unchanged. A flagged area starts at 7, so its
      // stored text stays unless it ends on another number.
      changed[static_cast<std::size_t>(i)] = slots_[i].value != start_[i];
    }
    // A stored value keeps the numbers of the areas nobody changed as they were written.
    if (!has_stored_) {
      cfg_.set_keyword_value(KW_COLORS, format_color_values(values));
    } else if (changed != std::array<bool, 8>{}) {
      cfg_.set_keyword_value(KW_COLORS, replace_color_values(stored_text_, stored_, values, changed));
    }
    cfg_.set_mark(KW_COLORS);
    cfg_.clear_mark(KW_VESTREL);
    cfg_.set_mark(ROW_COLORS_VESTREL);
  }

  // Row 24 (the help box's bottom line) names the areas whose stored number is shown as
  // the default.
  void say_flagged_areas() {
    static constexpr const char* AREA_NAMES[SLOTS] = {"Frame", "Setting", "Today",    "Pending",
                                                     "Activity", "Transfer", "HighLite", "Popup"};
    std::string names;
    for (int i = 0; i < SLOTS; ++i) {
      if (!stored_.flagged[static_cast<std::size_t>(i)]) continue;
      names += names.empty() ? "" : ", ";
      names += AREA_NAMES[i];
    }
    if (names.empty()) return;
    std::string text = " " + names + ": not a colour 0-255, shown as 7 ";
    constexpr std::size_t ROOM = 59;  // inside the box's corners
    // The cut leaves 55 characters plus the four of the ellipsis, 59 in all. Three names such as
    // "Frame, Setting, Today" make 55 and fit; adding "Pending" makes 64 and is cut.
    if (text.size() > ROOM) text = text.substr(0, ROOM - 4) + "... ";
    write_text(24, 10, text.c_str(), 15, 1);
  }

  ConfigFile& cfg_;
  // The offsets in stored_ point into this very text, so the two must be set together.
  std::string stored_text_;
  StoredColors stored_;
  bool has_stored_ = false;
  std::uint32_t start_[SLOTS] = {};  // each area's number when the editor opened
  Slot slots_[SLOTS];
  int current_ = 0;
  bool alternative_ = false;  // the slots hold the alternative scheme unchanged
};

}  // namespace

// Position i runs on from one number to the next, and a break leaves the remaining slots at 7. A
// number may end at any other character: "12abc" gives 12 and then stops at the "a", whereas
// read_stored_colors rejects that whole word.
std::array<std::uint32_t, 8> read_color_values(std::string_view text) {
  std::array<std::uint32_t, 8> values;
  values.fill(7);
  std::size_t i = 0;
  for (std::uint32_t& value : values) {
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9') break;
    std::uint64_t n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      n = n * 10 + static_cast<std::uint64_t>(text[i] - '0');
      // Pinning n to 2^33 on every further digit keeps the 64-bit product from overflowing,
      // however long the number is.
      if (n > std::numeric_limits<std::uint32_t>::max()) n = std::uint64_t{1} << 33;  // stays too large
    }
    if (n > std::numeric_limits<std::uint32_t>::max()) {
      value = std::numeric_limits<std::uint32_t>::max();
    } else {
      // As "%u" takes a sign: the negative number modulo 2^32.
      value = negative ? static_cast<std::uint32_t>(0 - static_cast<std::uint32_t>(n)) : static_cast<std::uint32_t>(n);
    }
  }
  return values;
}

// Words after a non-number are still located, so that a save can replace them. "112 300 x 9" gives
// 112 and then 7s: 300, x and 9 are flagged, with starts 4, 8 and 10. Areas past the end of the
// text get 7 with length 0 and no flag.
StoredColors read_stored_colors(std::string_view text) {
  StoredColors stored;
  stored.values.fill(7);
  bool reading = true;
  std::size_t i = 0;
  for (std::size_t slot = 0; slot < 8; ++slot) {
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    if (i >= text.size()) break;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && (text[i] < '\t' || text[i] > '\r')) ++i;
    stored.begin[slot] = start;
    stored.length[slot] = i - start;
    const std::string_view word = text.substr(start, i - start);
    std::size_t d = word.front() == '+' || word.front() == '-' ? 1 : 0;
    const bool negative = word.front() == '-';
    const bool digits = d < word.size() && word.find_first_not_of("0123456789", d) == std::string_view::npos;
    // The mailer stops at the first word that is not a number: no area after it is read.
    if (!digits) reading = false;
    if (!reading) {
      stored.flagged[slot] = true;
      continue;
    }
    std::uint32_t n = 0;
    // Any minus sign puts the word out of range, even "-0", but reading goes on with the next
    // word.
    bool in_range = !negative;
    for (; d < word.size() && in_range; ++d) {
      n = n * 10 + static_cast<std::uint32_t>(word[d] - '0');
      // Stopping at the first excess over 255 also keeps n from overflowing on a long run of
      // digits.
      in_range = n <= 255;
    }
    if (in_range) {
      stored.values[slot] = n;
    } else {
      stored.flagged[slot] = true;
    }
  }
  return stored;
}

// stored must come from read_stored_colors on this same text. Changing area 1 of "112 300 x 9" to
// 15 gives "112 15 x 9".
std::string replace_color_values(std::string_view text, const StoredColors& stored,
                                 const std::array<std::uint32_t, 8>& values, const std::array<bool, 8>& changed) {
  std::string out(text);
  // From the last area back, so that the places of the earlier ones stay right.
  std::size_t last_needed = 0;
  for (std::size_t slot = 0; slot < 8; ++slot) {
    if (changed[slot]) last_needed = slot + 1;
  }
  // Numbers are found by position, so gaps before the last changed area must be filled too:
  // setting area 4 to 14 in "112 9" gives "112 9 7 7 14" when areas 2 and 3 show 7. Appending
  // leaves the recorded offsets valid.
  for (std::size_t slot = 0; slot < last_needed; ++slot) {
    if (stored.length[slot] != 0) continue;
    // No number for this area in the text: it gets one at the end, the new one or the
    // default shown.
    if (!out.empty() && out.back() != ' ') out += ' ';
    out += std::to_string(values[slot]);
  }
  for (std::size_t slot = 8; slot-- > 0;) {
    if (!changed[slot] || stored.length[slot] == 0) continue;
    out.replace(stored.begin[slot], stored.length[slot], std::to_string(values[slot]));
  }
  return out;
}

std::string format_color_values(const std::array<std::uint32_t, 8>& values) {
  std::string text;
  for (std::uint32_t v : values) {
    if (!text.empty()) text += ' ';
    text += std::to_string(v);
  }
  return text;
}

void edit_colors(ConfigFile& cfg) { ColorEditor(cfg).run(); }

}  // namespace zant
