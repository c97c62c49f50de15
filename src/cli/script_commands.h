#pragma once
// zant from scripts and cron: the outbound commands and the configuration check without a
// screen. They run on the outbound model and the configuration reader the screens use, so
// the same rules hold (addresses, names in any case, the node's .bsy lock, appends in
// place); they take no terminal and write to standard output and error only.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/script_options.h"
#include "outbound/model/outbound.h"

namespace zant {

// Exit statuses besides 0 and EXIT_USAGE (2): a failure, and a node that was busy (the
// sysexits EX_TEMPFAIL, so cron and the mailer's event scripts know to try again).
inline constexpr int EXIT_SCRIPT_FAILED = 1;
inline constexpr int EXIT_NODE_BUSY = 75;

enum class ScriptCommandKind { List, Check, Poll, Send, Request, Update };

struct ScriptCommand {
  ScriptCommandKind kind;
  std::string value;  // the address of a poll, the file of a send or update, the name of a request
};

// The call as a whole: the commands in command-line order and the options that apply to
// all of them.
struct ScriptPlan {
  std::vector<ScriptCommand> commands;
  bool json = false;
  bool delete_after = false;
  int flavour = 0;  // FLAVOUR_LETTERS index; Normal unless --flavour says otherwise
  std::string to;    // --to, for the sends
  std::string from;  // --from, for the requests and updates
  std::string error; // not empty: a mistake on the command line (exit status 2)
};

// Whether the long options hold any script command (else zant opens its screen).
bool has_script_commands(const std::vector<ScriptOption>& options);

// Makes the plan from the script options and the arguments left for the DOS-style parse
// (only /c FILE and /m may stand there; anything else is a mistake here, since a stray
// word is most likely a file meant for --send).
ScriptPlan plan_script_commands(const std::vector<ScriptOption>& options, const std::vector<std::string>& rest);

// What start-up gives the script commands: the configuration file (from /c, or the default
// name, which is also found in another letter case), and the usage text shown after a
// mistake on the command line.
struct ScriptRun {
  std::string config_file_name;
  bool config_file_is_default = true;
  const char* usage_text = "";
};

// Reads the configuration (as start-up does) and runs the plan; prints what was done to
// out and every fault to err. Returns the exit status: 0 done; 1 a failure (or --check
// found a fault); 2 bad usage or a bad address (nothing written); 75 a node was busy
// (nothing changed for it, the others were done).
int run_script_commands(const ScriptPlan& plan, const ScriptRun& run, std::FILE* out, std::FILE* err);

// A list line for a pipe or a file: the screen's line with the names as the disk has them.
std::string outbound_text_line(const OutboundEntry& entry);
// --json: {"address", "folder", "type", "flavour", "size", "mtime", "name"} on one line;
// "address" is the full address (zone:net/node[.point], never a domain), "folder" the
// directory holding the file, as the configuration gives the outbound (out.001/00640001.pnt);
// name is the file's real name when it is valid UTF-8, else the name with each invalid byte
// as U+FFFD and "name_hex" (only then) the raw bytes in lower-case hex.
std::string outbound_json_line(const OutboundEntry& entry, const std::string& prefix);
// "name" (and "name_hex") of a file name, as above.
std::string json_name_fields(const std::string& name);
// --json, a node's busy lock: {"address", "folder", "type":"Busy", "size", "mtime", "name",
// "pid"} (pid only when the lock holds one).
std::string busy_json_line(const OutboundEntry& lock, const std::string& pid, const std::string& prefix);
// Seconds since 1970 as ISO 8601 local time with the offset: 1990-06-15T14:35:00+00:00.
std::string iso_local_time(std::int64_t seconds);
// A JSON string of CP437 bytes: quotes and escapes, bytes above 127 as their CP437
// characters in UTF-8.
std::string json_string(const std::string& text);

}  // namespace zant
