#pragma once
// The help compiler's source language (see zant.hls for a full description) and its
// translation into the topic records of a help file.
#include <string>
#include <string_view>
#include <vector>

#include "help/help_file.h"

namespace zant {

struct HelpSourceError {
  int line = 0;  // 1-based line of the source
  std::string message;
  std::string file;  // the source file, when several are compiled together
};

// One source file of a help file: its name (for the messages) and its text.
struct HelpSourceFile {
  std::string name;
  std::string text;
};

// Compiles UTF-8 help source into topics, in source order. Returns false when there are
// errors; *errors lists every one found (compilation goes on after an error in a topic).
bool compile_help_source(std::string_view source, std::vector<HelpFileTopic>* topics,
                         std::vector<HelpSourceError>* errors);

// Compiles several source files into one help file's topics, in file order and within a
// file in source order. Each file starts from the built-in settings (an "@defaults" block
// applies to the rest of its own file only). A topic name that two files both use (after
// the lookup's normalisation) is an error naming both places.
bool compile_help_sources(const std::vector<HelpSourceFile>& files, std::vector<HelpFileTopic>* topics,
                          std::vector<HelpSourceError>* errors);

// A colour as the source writes it: 0-15 or a name ("black" .. "white", see zant.hls).
// -1 when it is neither.
int help_color_value(std::string_view word);

}  // namespace zant
