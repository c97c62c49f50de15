#pragma once
// Splitting a path into its folder and its last part, the one way every room does it.
// "/" is the only separator a path on the disk has; nothing is resolved or checked.
#include <string>
#include <string_view>

namespace zant {

// The folder of path: "." for a bare name, "/" for a name in the root ("/binkley.cfg").
std::string directory_of(std::string_view path);
// The folder part before the last "/", or "" when there is none (a bare name); the root's
// files give "/".
std::string directory_part(std::string_view path);
// The last part of path, the file's own name ("a/b/c.txt" gives "c.txt").
std::string file_part(std::string_view path);
// path as an absolute path: a relative one is put after the current directory (a leading
// "./" dropped); nothing else is changed (links are not resolved).
std::string absolute_path(const std::string& path);

// Joins a directory and a file name with '/' unless the directory already ends in one.
std::string join_path(const std::string& dir, const std::string& name);

}  // namespace zant
