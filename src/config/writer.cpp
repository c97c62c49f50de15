#include <string>

#include "base/disk.h"
#include "base/save_file.h"
#include "base/text.h"
#include "config/config_file.h"
#include "config/keywords.h"

namespace zant {
namespace {

constexpr const char* BAD_FILE = "bad file";

// The keyword as the table spells it: the name field up to its check mark, without the
// padding.
std::string keyword_of(const keyword_entry& entry) {
  std::string keyword(entry.name);
  const std::size_t mark = keyword.find(static_cast<char>(MARK_CHAR));
  if (mark != std::string::npos) keyword.resize(mark);
  clean_text(keyword, CT_REMOVE_TRAILING_WS);
  return keyword;
}

// The file is a DOS text file: every newline goes out as CR LF.
std::string dos_text(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

// A value on its line. The store keeps line breaks out of values and entries, but an
// editor may have put text into a list slot itself: a carriage return or line feed that
// got there is left out, so it can never split the line and make a keyword of the rest.
void append_value(std::string& text, const char* value) {
  for (const char* c = value; *c; ++c)
    if (*c != '\r' && *c != '\n') text += *c;
}

}  // namespace

std::string config_text() {
  std::string text;
  for (int row = 0; row < KEYWORD_COUNT; ++row) {
    if (!keyword_marked(row)) continue;
    const keyword_entry& entry = keyword_table[static_cast<std::size_t>(row)];
    const std::string keyword = keyword_of(entry);
    if (char** list = list_store(row)) {
      const int last = list_last_index(row);
      for (int i = 0; i <= last; ++i) {
        if (!list[i]) continue;  // a gap left by an editor: nothing to write for it
        text += keyword;
        text += ' ';
        append_value(text, list[i]);
        text += '\n';
      }
    } else if (entry.type == KT_FLAG) {
      text += keyword;
      text += '\n';
    } else {
      // A marked row without a value is present with an empty one.
      text += keyword;
      text += ' ';
      if (entry.value) append_value(text, entry.value);
      text += '\n';
    }
  }
  return text;
}

bool write_config(const std::string& file_name) {
  const bool ok = !config_file_unread(file_name) &&
                  save_file(program_disk(), file_name, dos_text(config_text())) == 0;
  if (!ok) give_config_notice(BAD_FILE);
  return ok;
}

bool write_config() { return write_config(config_file_path()); }

}  // namespace zant
