#pragma once
// The path picker of directory and file keywords: the value is edited as a line of text and
// then checked against the disk; a missing directory may be created.

namespace zant {

class ConfigFile;

inline constexpr char FILE_NOT_FOUND_PROMPT[] =
    "File not found or has not yet been created.. Press (Y) to re-edit, any other key to accept. ";
inline constexpr char CREATE_PATH_PROMPT[] = "Path does not exist, create it??  (Y/N)";
inline constexpr char PATH_CREATED_NOTICE[] = "New Path successfully created.. ";
inline constexpr char CREATE_FAILED_PROMPT[] = "Can't create path, Re-edit??.. (Y/N) ";
inline constexpr char REEDIT_PATH_PROMPT[] = "            re-edit path (Y/N)???";

// Edits and checks the value of a KT_DIR or KT_FILE keyword. A directory value leaves with
// a trailing separator ("/" is appended unless it ends in "/" or "\").
void edit_path_value(ConfigFile& cfg, int index);

}  // namespace zant
