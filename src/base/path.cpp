#include "base/path.h"

namespace zant {

std::string directory_of(std::string_view path) {
  const std::string folder = directory_part(path);
  return folder.empty() ? std::string(".") : folder;
}

std::string directory_part(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

std::string file_part(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace zant
