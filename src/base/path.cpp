/*
 * Splits and joins paths purely as text; only absolute_path asks the system, for the current
 * directory.
 */
#include "base/path.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace zant {

std::string directory_of(std::string_view path) {
  const std::string folder = directory_part(path);
  return folder.empty() ? std::string(".") : folder;
}

std::string directory_part(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  // Without this case "/a" would give an empty folder, which directory_of turns into ".".
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

std::string file_part(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  // A trailing slash leaves an empty name: "a/b/" gives "".
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string absolute_path(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  std::string cwd;
  std::vector<char> buf(4096);
  while (!::getcwd(buf.data(), buf.size())) {
    // ERANGE means the buffer was too small, so 4096 grows to 8192 and so on; another error
    // returns the path as given.
    if (errno != ERANGE) return path;
    buf.resize(buf.size() * 2);
  }
  cwd = buf.data();
  return join_path(cwd, path.rfind("./", 0) == 0 ? path.substr(2) : path);
}

std::string join_path(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  const char last = dir.back();
  if (last == '/' || last == '\\') return dir + name;
  return dir + "/" + name;
}

}  // namespace zant
