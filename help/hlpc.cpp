// hlpc: the help compiler. Turns help source text (UTF-8, see zant.hls) into a help file.
//   hlpc SOURCE... OUTPUT   compile one or more source files into one help file
//   hlpc --list HELPFILE    list the topics of a help file with their sizes
//   hlpc --show HELPFILE TOPIC   print a topic's whole text (UTF-8, colours left out)
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "help/help_source.h"
#include "base/cp437.h"
#include "help/help_file.h"

namespace {

// Reads in binary mode so that no byte is translated, which matters because help files pass
// through here as well as source text. An empty file succeeds with *out empty.
bool read_whole(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// read_whole, saying on standard error when the file cannot be read.
bool read_or_complain(const std::string& path, std::string* out) {
  if (read_whole(path, out)) return true;
  std::cerr << "hlpc: cannot read " << path << "\n";
  return false;
}

// Hands over the string's own buffer and size. Both callers keep bytes alive and unchanged for as
// long as they use the source.
zant::MemoryHelpSource memory_source(const std::string& bytes) {
  return zant::MemoryHelpSource({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

int list_topics(const std::string& path) {
  std::string bytes;
  if (!read_or_complain(path, &bytes)) return 1;
  zant::MemoryHelpSource file = memory_source(bytes);
  zant::HelpIndex index;
  if (int code = zant::load_help_index(file, &index); code != 0) {
    std::cerr << "hlpc: " << path << ": not a help file (code " << code << ")\n";
    return 1;
  }
  // A damaged topic does not stop the listing, but it makes the exit status 1.
  int status = 0;
  for (const auto& entry : index.entries()) {
    zant::HelpTopic topic;
    if (int code = zant::read_help_topic(file, entry, &topic); code != 0) {
      std::cout << entry.name << ": damaged (code " << code << ")\n";
      status = 1;
      continue;
    }
    // Both edges of the view are inclusive and count from 0, hence the + 1s: top 4 and bottom 20
    // print as 17 rows at row 5.
    std::cout << topic.name << ": " << topic.image_rows << "x" << topic.image_cols << " image, "
              << (topic.bottom - topic.top + 1) << "x" << (topic.right - topic.left + 1) << " view at row "
              << topic.top + 1 << " column " << topic.left + 1 << "\n";
  }
  return status;
}

int show_topic(const std::string& path, const std::string& name) {
  std::string bytes;
  if (!read_or_complain(path, &bytes)) return 1;
  zant::MemoryHelpSource file = memory_source(bytes);
  zant::HelpIndex index;
  zant::HelpTopic topic;
  const zant::HelpIndexEntry* entry = nullptr;
  // The order matters: the index must be loaded before the search, and the entry found before it
  // is dereferenced. The name goes through help_topic_key first because find takes a key, not the
  // name as typed.
  if (zant::load_help_index(file, &index) != 0 || (entry = index.find(zant::help_topic_key(name))) == nullptr ||
      zant::read_help_topic(file, *entry, &topic) != 0) {
    std::cerr << "hlpc: " << path << ": no readable topic " << name << "\n";
    return 1;
  }
  const std::vector<zant::Cell> cells = zant::unpack_help_topic(topic);
  std::cout << "[" << zant::cp437_to_utf8(topic.title) << "]\n";
  for (int r = 0; r < topic.image_rows; ++r) {
    // The row is gathered as CP437 bytes and converted as a whole when it is complete. Cells lie
    // row after row: with 76 columns, row 2 column 5 is cell 2 * 76 + 5 = 157.
    std::string row;
    for (int c = 0; c < topic.image_cols; ++c)
      row += static_cast<char>(cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(topic.image_cols) + static_cast<std::size_t>(c)].ch);
    // The bar marks the right edge of the image, so trailing blanks can be seen.
    std::cout << zant::cp437_to_utf8(row) << "|\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--list") return list_topics(argv[2]);
  if (argc == 4 && std::string(argv[1]) == "--show") return show_topic(argv[2], argv[3]);
  // Also catches --list and --show with the wrong number of arguments, which would otherwise be
  // taken for source files. Bad usage gives 2, other failures 1.
  if (argc < 3 || std::string(argv[1]).starts_with("--")) {
    std::cerr << "usage: hlpc SOURCE... OUTPUT\n       hlpc --list HELPFILE\n       hlpc --show HELPFILE TOPIC\n";
    return 2;
  }
  const std::string output_path = argv[argc - 1];
  std::vector<zant::HelpSourceFile> sources;
  for (int i = 1; i < argc - 1; ++i) {
    zant::HelpSourceFile file{argv[i], {}};
    // One unreadable source ends the run before anything is compiled or written.
    if (!read_or_complain(file.name, &file.text)) return 1;
    sources.push_back(std::move(file));
  }
  std::vector<zant::HelpFileTopic> topics;
  std::vector<zant::HelpSourceError> errors;
  if (!zant::compile_help_sources(sources, &topics, &errors)) {
    for (const auto& e : errors) std::cerr << e.file << ":" << e.line << ": " << e.message << "\n";
    return 1;
  }
  const std::vector<std::uint8_t> bytes = zant::write_help_file(topics);
  // Written beside the target and renamed, so a failed build never leaves half a file.
  const std::string temp_path = output_path + ".tmp";
  {
    // The stream lives only in this block, so the file is closed before the rename.
    std::ofstream out(temp_path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Forces out buffered bytes, so that a full disk shows in the test below.
    out.flush();
    if (!out) {
      std::cerr << "hlpc: cannot write " << temp_path << "\n";
      std::remove(temp_path.c_str());
      return 1;
    }
  }
  if (std::rename(temp_path.c_str(), output_path.c_str()) != 0) {
    std::cerr << "hlpc: cannot rename " << temp_path << " to " << output_path << "\n";
    std::remove(temp_path.c_str());
    return 1;
  }
  return 0;
}
