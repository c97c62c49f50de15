#include "help/help_source.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <set>

#include "base/cp437.h"
#include "kit/packed_image.h"

namespace zant {

namespace {

constexpr std::string_view TOPIC_MARK = "===";
constexpr std::string_view BODY_MARK = "---";
constexpr std::string_view DEFAULTS_NAME = "@defaults";
constexpr int TAB_WIDTH = 8;

// Names are stored without hyphens or underscores because lower() strips both from the word looked
// up: "Light-Gray" becomes "lightgray". An entry written with a hyphen could not be found.
struct ColorName {
  std::string_view name;
  int value;
};
constexpr ColorName COLOR_NAMES[] = {
    {"black", 0},         {"blue", 1},        {"green", 2},         {"cyan", 3},
    {"red", 4},           {"magenta", 5},     {"brown", 6},         {"lightgray", 7},
    {"lightgrey", 7},     {"gray", 7},        {"grey", 7},          {"darkgray", 8},
    {"darkgrey", 8},      {"lightblue", 9},   {"lightgreen", 10},   {"lightcyan", 11},
    {"lightred", 12},     {"lightmagenta", 13}, {"yellow", 14},     {"white", 15},
};

struct PlaceName {
  std::string_view name;
  int value;
};
// Hyphens are harmless in these names, since setting() passes both sides of the comparison through
// lower().
constexpr PlaceName TITLE_PLACES[] = {
    {"top-center", HELP_TITLE_TOP_CENTER},       {"top-right", HELP_TITLE_TOP_RIGHT},
    {"top-left", HELP_TITLE_TOP_LEFT},           {"bottom-center", HELP_TITLE_BOTTOM_CENTER},
    {"bottom-right", HELP_TITLE_BOTTOM_RIGHT},   {"bottom-left", HELP_TITLE_BOTTOM_LEFT},
    {"none", HELP_TITLE_NONE},
};

// What a topic's settings lines say; the defaults block holds the same.
struct Settings {
  int at_row = 0, at_col = 0;        // 1-based; 0 = centred on the screen
  int view_rows = 0, view_cols = 0;  // 0 = the whole image, as far as the screen allows
  // 1-based as well; build() subtracts one and refuses a start that would push the view past the
  // image.
  int start_row = 1, start_col = 1;
  int width = 0;                     // image columns; 0 = the longest body line
  int text_fg = 7, text_bg = 0;
  int border = 15;                   // double lines
  int border_fg = -1, border_bg = -1;  // -1 = the text colours
  int title_place = HELP_TITLE_TOP_CENTER;
  int title_fg = -1, title_bg = -1;    // -1 = the border colours
  std::string title;                   // UTF-8
  std::string note;                    // UTF-8, the index entry's text
};

// A topic as read, before any layout. Its settings begin as a copy of the defaults in force at its
// "===" line, so later changes to the defaults do not reach it.
struct TopicSource {
  std::string name;
  int line = 0;
  Settings settings;
  // Tells a topic that lacks its "---" line from one whose text is empty; the two get different
  // errors.
  bool has_body = false;
  std::vector<std::pair<int, std::string>> body;  // source line, text
};

// The result is a view into the caller's text and is valid only as long as that text is.
std::string_view trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// Runs of blanks give no empty words, so callers can tell the forms of a value apart by the word
// count alone.
std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

// Also drops '-' and '_', which makes "title-colors", "Title_Colors" and "titlecolors" the same
// key. Bytes outside A to Z are kept as they are.
std::string lower(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '-' && c != '_') out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return out;
}

// The whole text must be one decimal number that fits an int: "", "12x" and "+5" give nothing.
// "-3" is accepted, so callers check the range themselves.
std::optional<int> number(std::string_view s) {
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Unquotes "text": the quotes let a value keep leading and trailing blanks.
std::string unquote(std::string_view s) {
  // The size test keeps a lone quote mark from serving as both the opening and the closing one.
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return std::string(s);
}

// The first piece of utf8 that has no code page 437 character (a character CP437 lacks,
// or bytes that are not UTF-8), or an empty view. The help file holds CP437 bytes only;
// converting such a piece would silently leave a '?' in the text.
std::string_view foreign_piece(std::string_view utf8) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = 0;
    const std::size_t length = utf8_decode(utf8, i, &cp);
    // A length of 0 means the bytes do not decode; handing back just one of them lets cp437_only()
    // recognise this case by its size.
    if (length == 0) return utf8.substr(i, 1);
    if (!unicode_to_cp437(cp)) return utf8.substr(i, length);
    i += length;
  }
  return {};
}

// Holds no state but the error list, so one instance serves all topics of a source. Methods that
// report a mistake append to that list; colors(), pair() and border() only return false and leave
// the message to their caller.
class Compiler {
 public:
  explicit Compiler(std::vector<HelpSourceError>* errors) : errors_(errors) {}

  // The file name stays empty here; compile_help_sources() fills it in, as only it knows which
  // file is being compiled.
  void error(int line, std::string message) { errors_->push_back({line, std::move(message), {}}); }

  // False (and an error) when text holds anything code page 437 cannot show.
  bool cp437_only(int line, std::string_view text) {
    const std::string_view bad = foreign_piece(text);
    if (bad.empty()) return true;
    // Separates a real character that the code page lacks, which is worth quoting in the message,
    // from a stray byte, which is not.
    const bool is_utf8 = bad.size() >= 2 && utf8_to_cp437(std::string(bad)).size() == 1;
    error(line, is_utf8 ? "'" + std::string(bad) + "' is not a character of code page 437"
                        : std::string("the text is not UTF-8"));
    return false;
  }

  // "fg on bg", "fg", "on bg". False on anything else.
  bool colors(std::string_view text, int* fg, int* bg) {
    auto w = words(text);
    // -1 marks a part that was not given. The outputs are written only once the whole text has
    // parsed, so a bad value changes nothing and "on blue" leaves the foreground alone.
    int f = -1, b = -1;
    if (w.size() == 1) {
      f = help_color_value(w[0]);
      if (f < 0) return false;
    } else if (w.size() == 2 && lower(w[0]) == "on") {
      b = help_color_value(w[1]);
      if (b < 0) return false;
    } else if (w.size() == 3 && lower(w[1]) == "on") {
      f = help_color_value(w[0]);
      b = help_color_value(w[2]);
      if (f < 0 || b < 0) return false;
    } else {
      return false;
    }
    if (f >= 0) *fg = f;
    if (b >= 0) *bg = b;
    return true;
  }

  // Both numbers must be at least 1, because 0 in Settings means "not given". Neither output is
  // touched on failure.
  bool pair(std::string_view text, int* a, int* b) {
    auto w = words(text);
    if (w.size() != 2) return false;
    auto x = number(w[0]), y = number(w[1]);
    if (!x || !y || *x < 1 || *y < 1) return false;
    *a = *x;
    *b = *y;
    return true;
  }

  // Applies one line to s, which is either the defaults or a topic's own settings. A repeated name
  // overwrites the earlier value, while a bad value leaves it in place.
  void setting(int line, std::string_view text, Settings& s) {
    auto colon = text.find(':');
    if (colon == std::string_view::npos) {
      error(line, "expected 'name: value' (or '---' to start the text)");
      return;
    }
    // Kept as typed for the messages; the key has lost its capitals, hyphens and underscores.
    const std::string written(trim(text.substr(0, colon)));
    const std::string key = lower(written);
    // Only the first colon separates, so "title: Keys: F1" gives the title "Keys: F1".
    const std::string_view value = trim(text.substr(colon + 1));
    bool ok = true;
    if (key == "title") {
      // Returns at once because cp437_only() has already reported the mistake; setting ok to false
      // would report it twice.
      if (!cp437_only(line, value)) return;
      s.title = unquote(value);
    } else if (key == "note") {
      if (!cp437_only(line, value)) return;
      s.note = unquote(value);
    } else if (key == "at") {
      ok = pair(value, &s.at_row, &s.at_col);
    } else if (key == "view") {
      ok = pair(value, &s.view_rows, &s.view_cols);
    } else if (key == "start") {
      ok = pair(value, &s.start_row, &s.start_col);
    } else if (key == "width") {
      auto n = number(value);
      ok = n && *n >= 1;
      if (ok) s.width = *n;
    } else if (key == "colors" || key == "colours") {
      ok = colors(value, &s.text_fg, &s.text_bg);
    } else if (key == "bordercolors" || key == "bordercolours") {
      ok = colors(value, &s.border_fg, &s.border_bg);
    } else if (key == "titlecolors" || key == "titlecolours") {
      ok = colors(value, &s.title_fg, &s.title_bg);
    } else if (key == "titleplace") {
      ok = false;
      for (const auto& p : TITLE_PLACES)
        if (lower(p.name) == lower(value)) {
          s.title_place = p.value;
          ok = true;
        }
    } else if (key == "border") {
      ok = border(value, &s.border);
    } else {
      error(line, "unknown setting '" + written + "'");
      return;
    }
    if (!ok) error(line, "bad value for '" + written + "': " + std::string(value));
  }

  // single, double, none, style 0-15, char X (one character of code page 437).
  bool border(std::string_view value, int* out) {
    auto w = words(value);
    // The comma stores the style first and then returns true, so a style of 0 is not taken for
    // failure.
    if (w.size() == 1 && lower(w[0]) == "single") return *out = 0, true;
    if (w.size() == 1 && lower(w[0]) == "double") return *out = 15, true;
    if (w.size() == 1 && lower(w[0]) == "none") return *out = HELP_NO_BORDER, true;
    if (w.size() == 2 && lower(w[0]) == "style") {
      auto n = number(w[1]);
      if (!n || *n < 0 || *n > 15) return false;
      return *out = *n, true;
    }
    if (w.size() == 2 && lower(w[0]) == "char") {
      // Has to precede the conversion, which would turn a foreign character into a single '?' and
      // so pass the length test.
      if (!foreign_piece(w[1]).empty()) return false;
      std::string ch = utf8_to_cp437(std::string(w[1]));
      if (ch.size() != 1) return false;
      // Goes through an unsigned byte because char may be signed: 0xB1 must become 177, not -79,
      // which the next test would refuse.
      int c = static_cast<std::uint8_t>(ch[0]);
      // Values 0-15 and 255 mean line styles and "none" in the border word.
      if (c <= 15 || c == HELP_NO_BORDER) return false;
      return *out = c, true;
    }
    return false;
  }

  // One body line as cells. Markup: {colour}, {fg on bg}, {on bg} change the colour
  // until the end of the line, {} returns to the topic's colours, {{ is a '{'.
  bool body_line(int line, std::string_view text, Attr base, std::vector<Cell>* cells) {
    if (!cp437_only(line, text)) return false;
    Attr attr = base;
    // Plain bytes gather here so that characters of several bytes are converted whole. The run
    // must be flushed before the colour changes, or text already read would take the new colour.
    std::string run;
    auto flush = [&] {
      for (char c : utf8_to_cp437(run)) cells->push_back(Cell{static_cast<std::uint8_t>(c), attr});
      run.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
      char c = text[i];
      if (c == '\t') {
        // The tab stop is counted from the cells already written, so pending text has to be among
        // them.
        flush();
        // Adds at least one blank: from column 3 it adds five to reach 8, and from column 8 it
        // adds eight to reach 16.
        do cells->push_back(Cell{' ', attr});
        while (cells->size() % TAB_WIDTH != 0);
      } else if (c == '{' && i + 1 < text.size() && text[i + 1] == '{') {
        run += '{';
        ++i;
      } else if (c == '{') {
        auto close = text.find('}', i);
        if (close == std::string_view::npos) {
          error(line, "'{' without '}' (write '{{' for the character itself)");
          return false;
        }
        flush();
        std::string_view spec = trim(text.substr(i + 1, close - i - 1));
        if (spec.empty()) {
          attr = base;
        } else {
          // Starts from the colours in force, not the topic's, so {on blue} after {yellow} stays
          // yellow.
          int fg = attr & 15, bg = attr >> 4;
          if (!colors(spec, &fg, &bg)) {
            error(line, "bad colour '{" + std::string(spec) + "}'");
            return false;
          }
          // Background in the high four bits, foreground in the low four: yellow on blue, 14 and
          // 1, is 0x1E.
          attr = static_cast<Attr>((bg << 4) | fg);
        }
        i = close;
      } else {
        run += c;
      }
    }
    flush();
    return true;
  }

  // Lays out one topic, or reports why it cannot and returns nothing. The steps depend on each
  // other: the body fixes the image size, that the view, and the view the window's place.
  std::optional<HelpFileTopic> build(const TopicSource& src) {
    const Settings& s = src.settings;
    // The list may already hold mistakes of other topics, so only growth from here on counts
    // against this one.
    const int errors_before = static_cast<int>(errors_->size());
    HelpFileTopic out;
    HelpTopic& t = out.topic;
    t.name = help_topic_key(src.name);
    t.text_fg = s.text_fg;
    t.text_bg = s.text_bg;
    const Attr base = t.text_attr();

    std::vector<std::vector<Cell>> rows;
    for (const auto& [line, text] : src.body) {
      rows.emplace_back();
      // The result is ignored so that the remaining lines are still checked; the count below
      // catches any failure.
      body_line(line, text, base, &rows.back());
    }
    if (static_cast<int>(errors_->size()) != errors_before) return std::nullopt;
    // Only characters are compared, so trailing rows of coloured blanks go too. Blank rows at the
    // top or between lines stay.
    while (!rows.empty() && std::all_of(rows.back().begin(), rows.back().end(),
                                        [](const Cell& c) { return c.ch == ' '; }))
      rows.pop_back();
    if (rows.empty()) {
      error(src.line, "topic '" + src.name + "' has no text");
      return std::nullopt;
    }

    // Measured in cells, after markup is removed and tabs are expanded, not in source characters.
    std::size_t longest = 0;
    for (const auto& r : rows) longest = std::max(longest, r.size());
    if (s.width != 0 && longest > static_cast<std::size_t>(s.width)) {
      error(src.line, "a line of topic '" + src.name + "' is " + std::to_string(longest) +
                          " columns, wider than its width " + std::to_string(s.width));
      return std::nullopt;
    }
    const int margin = s.border == HELP_NO_BORDER ? 0 : 1;
    // The default view keeps a row and a column free around the frame.
    const int max_rows = SCREEN_ROWS - 2 * margin - 2;
    // On the 80x25 screen this leaves at most 21 rows by 76 columns with a border, and 23 by 78
    // without.
    const int max_cols = SCREEN_COLS - 2 * margin - 2;
    int image_rows = static_cast<int>(rows.size());
    int image_cols = std::max({static_cast<int>(longest), s.width, 1});
    const int view_rows = s.view_rows != 0 ? s.view_rows : std::min(image_rows, max_rows);
    const int view_cols = s.view_cols != 0 ? s.view_cols : std::min(image_cols, max_cols);
    // A view larger than the text gives a window of that size, padded with blanks.
    image_rows = std::max(image_rows, view_rows);
    image_cols = std::max(image_cols, view_cols);
    // Multiplied as long so that the product is not cut short before the comparison, and tested
    // before the cell buffer is allocated.
    if (static_cast<long>(image_rows) * image_cols > HELP_IMAGE_CELL_LIMIT) {
      error(src.line, "topic '" + src.name + "' has " + std::to_string(image_rows) + " x " +
                          std::to_string(image_cols) + " cells, more than " +
                          std::to_string(HELP_IMAGE_CELL_LIMIT));
      return std::nullopt;
    }

    // A given place is 1-based, so "at: 3 5" puts the top at row 2. A centred view of 10 rows
    // starts at (25 - 10) / 2 = 7 and ends at 16.
    t.top = s.at_row != 0 ? s.at_row - 1 : (SCREEN_ROWS - view_rows) / 2;
    t.left = s.at_col != 0 ? s.at_col - 1 : (SCREEN_COLS - view_cols) / 2;
    t.bottom = t.top + view_rows - 1;
    t.right = t.left + view_cols - 1;
    // The frame lies outside top to bottom and left to right, hence the margin: "at: 1 1" fits
    // without a border but is refused with one.
    if (t.top - margin < 0 || t.left - margin < 0 || t.bottom + margin >= SCREEN_ROWS ||
        t.right + margin >= SCREEN_COLS) {
      error(src.line, "the window of topic '" + src.name + "' does not fit on the 80x25 screen");
      return std::nullopt;
    }
    // With 40 image rows and a view of 20, the last allowed start is 21, which shows rows 21 to
    // 40.
    if (s.start_row > image_rows - view_rows + 1 || s.start_col > image_cols - view_cols + 1) {
      error(src.line, "the start of topic '" + src.name + "' leaves the visible part outside the text");
      return std::nullopt;
    }
    t.first_row = s.start_row - 1;
    t.first_col = s.start_col - 1;
    t.border = s.border;
    t.border_fg = s.border_fg >= 0 ? s.border_fg : s.text_fg;
    t.border_bg = s.border_bg >= 0 ? s.border_bg : s.text_bg;
    t.title_place = s.title_place;
    // Falls back on the border colours just settled above, which may themselves be the text
    // colours, so this order matters.
    t.title_fg = s.title_fg >= 0 ? s.title_fg : t.border_fg;
    t.title_bg = s.title_bg >= 0 ? s.title_bg : t.border_bg;
    t.image_rows = image_rows;
    t.image_cols = image_cols;
    t.title = utf8_to_cp437(s.title);
    out.index_text = utf8_to_cp437(s.note);

    // Filled with blanks in the topic's colours first, so short rows and a view larger than the
    // text need no padding of their own.
    std::vector<Cell> cells(static_cast<std::size_t>(image_rows * image_cols), Cell{' ', base});
    for (std::size_t r = 0; r < rows.size(); ++r)
      std::copy(rows[r].begin(), rows[r].end(), cells.begin() + static_cast<std::ptrdiff_t>(r * image_cols));
    t.image = pack_image(cells);
    // The limit applies to the packed image, so it cannot be tested until packing is done.
    if (t.image.size() > 0xFFFF || t.title.size() > 0xFFFF || out.index_text.size() > 0xFFFF) {
      error(src.line, "topic '" + src.name + "' is too large for the help file format");
      return std::nullopt;
    }
    return out;
  }

 private:
  // Not owned; it must outlive the compiler.
  std::vector<HelpSourceError>* errors_;
};

}  // namespace

// Accepts 0 to 15 or a name, and gives -1 for anything else. A number out of range, such as 16, is
// refused without trying the names.
int help_color_value(std::string_view word) {
  if (auto n = number(word)) return *n >= 0 && *n <= 15 ? *n : -1;
  const std::string w = lower(word);
  for (const auto& c : COLOR_NAMES)
    if (c.name == w) return c.value;
  return -1;
}

namespace {

// Compiles one source; *lines receives the source line of each topic it adds.
bool compile_one(std::string_view source, std::vector<HelpFileTopic>* topics, std::vector<int>* lines,
                 std::vector<HelpSourceError>* errors) {
  Compiler compiler(errors);
  Settings defaults;
  std::vector<TopicSource> sources;
  // Starting in Defaults lets settings above the first topic act as defaults without an
  // "@defaults" line.
  enum class Mode { Defaults, Header, Body } mode = Mode::Defaults;

  int line_no = 0;
  std::size_t pos = 0;
  // Editors on some systems start UTF-8 files with a byte order mark.
  if (source.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
  while (pos < source.size()) {
    std::size_t end = source.find('\n', pos);
    if (end == std::string_view::npos) end = source.size();
    std::string_view line = source.substr(pos, end - pos);
    // Without a final line break this lands beyond the end, which stops the loop after the last
    // line has been handled.
    pos = end + 1;
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    // Tested before the mode, so the mark also ends a body. The line is not trimmed: an indented
    // "===" is no mark.
    if (line.substr(0, TOPIC_MARK.size()) == TOPIC_MARK) {
      std::string_view name = trim(line.substr(TOPIC_MARK.size()));
      // The block may return between topics, and then changes the defaults for the topics after
      // it.
      if (name == DEFAULTS_NAME) {
        mode = Mode::Defaults;
        continue;
      }
      if (name.empty()) compiler.error(line_no, "topic without a name");
      // A topic without a name is added too, so that its lines do not spill into the topic before
      // it; the second pass skips it.
      sources.push_back({std::string(name), line_no, defaults, false, {}});
      mode = Mode::Header;
      continue;
    }
    if (mode == Mode::Body) {
      // A leading backslash lets a text line start with "===" (or a backslash).
      if (!line.empty() && line.front() == '\\') line.remove_prefix(1);
      // Stored untrimmed, since indentation is part of the text. Blank lines and '#' lines are
      // text here as well.
      sources.back().body.emplace_back(line_no, std::string(line));
      continue;
    }
    std::string_view t = trim(line);
    if (t.empty() || t.front() == '#') continue;
    if (t == BODY_MARK) {
      // There may be no topic yet, and back() on an empty list is undefined.
      if (mode == Mode::Defaults) {
        compiler.error(line_no, "'---' outside a topic");
        continue;
      }
      sources.back().has_body = true;
      mode = Mode::Body;
      continue;
    }
    compiler.setting(line_no, t, mode == Mode::Defaults ? defaults : sources.back().settings);
  }

  std::set<std::string> names;
  for (const auto& src : sources) {
    if (src.name.empty()) continue;
    if (!src.has_body) {
      compiler.error(src.line, "topic '" + src.name + "' has no '---' line before its text");
      continue;
    }
    // The key is taken before the topic is built, so a repeated name is reported even when the
    // first topic fails to build.
    if (!names.insert(help_topic_key(src.name)).second) {
      compiler.error(src.line, "topic '" + src.name + "' repeats the name " + help_topic_key(src.name) +
                                   " (only the first 12 characters count)");
      continue;
    }
    if (auto topic = compiler.build(src)) {
      // Both lists grow together: compile_help_sources() finds a topic's source line by the same
      // index.
      topics->push_back(std::move(*topic));
      lines->push_back(src.line);
    }
  }
  // Judges the whole list, so errors already in it when the call began also make the result false.
  return errors->empty();
}

}  // namespace

bool compile_help_source(std::string_view source, std::vector<HelpFileTopic>* topics,
                         std::vector<HelpSourceError>* errors) {
  std::vector<int> lines;
  return compile_one(source, topics, &lines, errors);
}

bool compile_help_sources(const std::vector<HelpSourceFile>& files, std::vector<HelpFileTopic>* topics,
                          std::vector<HelpSourceError>* errors) {
  struct Place {
    std::string file;
    int line;
  };
  std::map<std::string, Place> first_place;  // topic key -> where it was first defined
  for (const auto& file : files) {
    std::vector<HelpFileTopic> file_topics;
    std::vector<int> lines;
    // A separate list for each file, so that exactly these errors receive its name.
    std::vector<HelpSourceError> file_errors;
    compile_one(file.text, &file_topics, &lines, &file_errors);
    for (auto& e : file_errors) {
      e.file = file.name;
      errors->push_back(std::move(e));
    }
    for (std::size_t i = 0; i < file_topics.size(); ++i) {
      const std::string& key = file_topics[i].topic.name;
      // emplace() leaves an existing entry alone, so it still names the first definition. It also
      // copies the key, which matters because the topic holding it is moved away below.
      auto [it, fresh] = first_place.emplace(key, Place{file.name, lines[i]});
      if (!fresh) {
        errors->push_back({lines[i],
                           "topic " + key + " is already defined at " + it->second.file + ":" +
                               std::to_string(it->second.line),
                           file.name});
        // The first definition is kept and the repeated topic is dropped.
        continue;
      }
      topics->push_back(std::move(file_topics[i]));
    }
  }
  return errors->empty();
}

}  // namespace zant
