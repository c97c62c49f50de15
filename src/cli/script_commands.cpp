// The script commands: each does what its screen command does, with the screen's questions
// answered by the command line.
#include "cli/script_commands.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "base/cp437.h"
#include "base/locale_text.h"
#include "base/disk.h"
#include "base/path.h"
#include "base/text.h"
#include "config/config_file.h"
#include "config/keywords.h"
#include "outbound/model/actions.h"
#include "outbound/model/zones.h"

namespace zant {

namespace {

// The position of a name here is the flavour number the plan carries, and done_text uses that same
// number on FLAVOUR_SHOWN, so the two arrays must keep one order. "HOLD" on the command line
// matches entry 3 in any case and is printed back as "Hold".
constexpr const char* FLAVOUR_NAMES[] = {"normal", "crash", "direct", "hold"};
constexpr const char* FLAVOUR_SHOWN[] = {"Normal", "Crash", "Direct", "Hold"};

struct CommandName {
  const char* option;
  ScriptCommandKind kind;
};
constexpr CommandName COMMANDS[] = {
    {"--list", ScriptCommandKind::List},       {"--check", ScriptCommandKind::Check},
    {"--poll", ScriptCommandKind::Poll},       {"--send", ScriptCommandKind::Send},
    {"--request", ScriptCommandKind::Request}, {"--update", ScriptCommandKind::Update},
};

// Tells which commands need the outbound prefix. A call with nothing but --check runs without one.
bool is_outbound_command(ScriptCommandKind kind) {
  return kind != ScriptCommandKind::Check;
}

// The commands that have a destination. run_script_commands checks their addresses before it
// starts, and they are the ones a flavour may go with.
bool adds_work(ScriptCommandKind kind) {
  return kind == ScriptCommandKind::Poll || kind == ScriptCommandKind::Send || kind == ScriptCommandKind::Request ||
         kind == ScriptCommandKind::Update;
}

const char* command_word(ScriptCommandKind kind) {
  switch (kind) {
    case ScriptCommandKind::List: return "list";
    case ScriptCommandKind::Check: return "check";
    case ScriptCommandKind::Poll: return "poll";
    case ScriptCommandKind::Send: return "send";
    case ScriptCommandKind::Request: return "request";
    case ScriptCommandKind::Update: return "update";
  }
  return "";
}

// One diagnostic line on standard error. What it quotes (a file name, a typed value) may
// hold control characters: they are written escaped (\\x1b), never raw, so they can
// neither move the terminal's cursor nor hide a part of the line.
void complain(std::FILE* err, const std::string& text) {
  std::string line = "zant: ";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      line += escape;
    } else {
      line += c;
    }
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), err);
}

// A JSON string of UTF-8 text (quotes, backslashes and control characters escaped).
std::string json_utf8(const std::string& utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Writes by length, so a NUL inside the line does not cut it short. The results are not looked at
// here: the stream keeps its error flag, which run_script_commands tests once at the end.
void put_line(std::FILE* f, const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), f);
  std::fputc('\n', f);
}

// The keyword as the table spells it (the name field without its padding and mark).
std::string keyword_name(int row) { return keyword_text(row); }

// The fault of a path value, or "" when it names what its keyword wants. A backslash (a
// configuration copied from DOS) is read as "/".
std::string path_fault(const std::string& stored, bool want_directory) {
  const std::string value = local_path(stored);
  DiskFileStatus status;
  if (int error = program_disk().stat(value, &status); error != 0) return std::strerror(error);
  if (!status.exists && want_directory && value.size() > 1 && value.back() == '/') {
    // "afile/" is missing as a directory; the name without its separator may be a file.
    std::string bare = value;
    while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
    if (program_disk().stat(bare, &status) != 0) status = DiskFileStatus{};
  }
  if (!status.exists) return want_directory ? "no such directory" : "no such file";
  if (want_directory && !status.is_directory) return status.is_regular ? "is a file, not a directory" : "not a directory";
  if (!want_directory && status.is_directory) return "a directory, not a file";
  return {};
}

// What a finished adding command prints: what it wrote, and the flow file it made.
std::string done_text(const ScriptCommand& command, const std::string& address, int flavour,
                      const ActionResult& result) {
  std::string text = std::string(command_word(command.kind)) + " " + address + " " + FLAVOUR_SHOWN[flavour & 3] + ": ";
  // A retry (after the node was busy, say) finds its file listed: done, nothing added.
  // Files of another zone or of a point are named with their folder.
  const std::string& folder = result.folder;
  if (!result.queued_in.empty()) {
    return text + result.line + " is already listed in " + folder + result.queued_in + ", nothing added";
  }
  if (command.kind == ScriptCommandKind::Poll) {
    return text + folder + result.flow_file + (result.flow_created ? " created" : " already exists");
  }
  const std::string& target = result.request_file.empty() ? result.flow_file : result.request_file;
  text += result.line + " added to " + folder + target;
  if (!result.request_file.empty() && result.flow_created) text += ", " + folder + result.flow_file + " created";
  return text;
}

// The process id a lock file holds ("" when none can be read).
std::string lock_pid(const std::string& path) {
  std::string contents;
  DiskFileStatus status;
  if (program_disk().lstat(path, &status) != 0 || !status.is_regular) return {};
  if (program_disk().read_file(path, &contents) != 0) return {};
  std::size_t at = contents.find_first_not_of(" \t");
  std::string pid;
  while (at != std::string::npos && at < contents.size() && is_ascii_digit(contents[at]) && pid.size() < 10) {
    pid += contents[at++];
  }
  return pid;
}

}  // namespace

// Counts every script option, not just commands: --json alone gives true, and the plan then
// refuses it for having no command.
bool has_script_commands(const std::vector<ScriptOption>& options) {
  return !options.empty();
}

ScriptPlan plan_script_commands(const std::vector<ScriptOption>& options, const std::vector<std::string>& rest) {
  ScriptPlan plan;
  // Keeps the first mistake and drops later ones. An error in a single option is therefore
  // reported ahead of the combination errors that may follow from it.
  auto fail = [&plan](const std::string& error) {
    if (plan.error.empty()) plan.error = error;
  };
  bool have_to = false;
  bool have_from = false;
  bool have_flavour = false;
  for (const ScriptOption& option : options) {
    const std::string& name = option.name;
    const std::string& value = option.value;
    const bool takes_value = name != "--list" && name != "--json" && name != "--check" && name != "--delete-after";
    if (takes_value && value.empty()) fail("option " + name + " needs a value");
    // A line break would put a second line into a flow or request file.
    if (value.find_first_of("\r\n") != std::string::npos) fail("the value of " + name + " holds a line break");
    bool is_command = false;
    for (const CommandName& c : COMMANDS) {
      if (name == c.option) {
        // Each occurrence adds a command, so two --send options give two sends, run in the order
        // given. They share the one --to, which is why that option may not be repeated.
        plan.commands.push_back({c.kind, value});
        is_command = true;
      }
    }
    if (is_command) continue;
    if (name == "--json") {
      plan.json = true;
    } else if (name == "--delete-after") {
      plan.delete_after = true;
    } else if (name == "--to" || name == "--from") {
      bool& have = name == "--to" ? have_to : have_from;
      if (have) fail("option " + name + " is given twice");
      have = true;
      (name == "--to" ? plan.to : plan.from) = value;
    } else if (name == "--flavour" || name == "--flavor") {
      if (have_flavour) fail("the flavour is given twice");
      have_flavour = true;
      int found = -1;
      for (int i = 0; i < 4; ++i) {
        if (same_name_any_case(value, FLAVOUR_NAMES[i])) found = i;
      }
      if (found < 0) fail("the flavour is normal, crash, direct or hold, not " + value);
      // A refused name still leaves a valid index in the plan, since both flavour tables are
      // indexed with this number.
      plan.flavour = found < 0 ? 0 : found;
    } else {
      fail("unknown option " + name);
    }
  }
  // The combinations can be judged only after the whole loop, because options may stand in any
  // order: --to before its --send is fine.
  bool list = false;
  bool sends = false;
  bool requests = false;
  bool work = false;
  for (const ScriptCommand& c : plan.commands) {
    list |= c.kind == ScriptCommandKind::List;
    sends |= c.kind == ScriptCommandKind::Send;
    requests |= c.kind == ScriptCommandKind::Request || c.kind == ScriptCommandKind::Update;
    work |= adds_work(c.kind);
  }
  if (plan.commands.empty()) fail("no command: --list, --check, --poll, --send, --request or --update");
  if (sends && !have_to) fail("--send needs --to ADDR");
  if (have_to && !sends) fail("--to goes with --send");
  if (requests && !have_from) fail("--request and --update need --from ADDR");
  if (have_from && !requests) fail("--from goes with --request or --update");
  if (plan.delete_after && !sends) fail("--delete-after goes with --send");
  if (plan.json && !list) fail("--json goes with --list");
  if (have_flavour && !work) fail("the flavour goes with --poll, --send, --request or --update");
  // Only the character after the dash or slash decides. The name after /c is stepped over, or it
  // would be refused as a stray word; a /c at the very end simply ends the loop. A lone "-" is too
  // short to be a switch and is refused.
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const std::string& a = rest[i];
    const bool is_switch = a.size() >= 2 && (a[0] == '-' || a[0] == '/');
    const char letter = is_switch ? a[1] : '\0';
    if (letter == 'c' || letter == 'C') {
      ++i;  // the configuration file's name
    } else if (letter != 'm' && letter != 'M') {
      fail("unexpected argument " + a);
    }
  }
  return plan;
}

std::string json_string(const std::string& text) { return json_utf8(locale_to_utf8(text)); }

// Returns an empty string when the time cannot be converted, which the JSON line then shows as an
// empty "mtime".
std::string iso_local_time(std::int64_t seconds) {
  const auto t = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (::localtime_r(&t, &local) == nullptr) return {};
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  const long offset = local.tm_gmtoff;
  // The sign is taken off before dividing and printed on its own, otherwise both fields would
  // carry a minus. An offset of -12600 seconds gives 210 minutes and so "-03:30".
  const long minutes = (offset < 0 ? -offset : offset) / 60;
  char zone[48];
  std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return std::string(text) + zone;
}

std::string outbound_text_line(const OutboundEntry& entry) { return format_outbound_line(entry); }

std::string json_name_fields(const std::string& name) {
  // The real name when it is UTF-8; otherwise each byte that is not as U+FFFD, and the
  // raw bytes beside it, so a script can always find the file.
  std::string text;
  bool valid = true;
  for (std::size_t at = 0; at < name.size();) {
    char32_t cp = 0;
    const std::size_t length = utf8_decode(name, at, &cp);
    if (length == 0) {
      text += "\xEF\xBF\xBD";
      valid = false;
      ++at;
    } else {
      text.append(name, at, length);
      at += length;
    }
  }
  std::string fields = "\"name\":" + json_utf8(text);
  if (!valid) {
    fields += ",\"name_hex\":\"";
    for (const char c : name) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(c));
      fields += hex;
    }
    fields += '"';
  }
  return fields;
}

std::string json_folder(const std::string& prefix, const OutboundEntry& entry) {
  std::string folder = entry_directory(prefix, entry);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string outbound_json_line(const OutboundEntry& entry, const std::string& prefix) {
  return "{\"address\":" + json_string(full_address(entry)) + ",\"folder\":" + json_string(json_folder(prefix, entry)) +
         ",\"type\":" + json_string(type_text(entry)) +
         ",\"flavour\":" + json_string(flavour_text(entry)) + ",\"size\":" + std::to_string(entry.file_size) +
         ",\"mtime\":" + json_string(iso_local_time(entry.mtime)) + "," + json_name_fields(entry.file_name) + "}";
}

std::string busy_json_line(const OutboundEntry& lock, const std::string& pid, const std::string& prefix) {
  return "{\"address\":" + json_string(full_address(lock)) + ",\"folder\":" + json_string(json_folder(prefix, lock)) +
         ",\"type\":\"Busy\",\"size\":" +
         std::to_string(lock.file_size) + ",\"mtime\":" + json_string(iso_local_time(lock.mtime)) + "," +
         json_name_fields(lock.file_name) + (pid.empty() ? std::string() : ",\"pid\":" + pid) + "}";
}

// "line N: " for a line of the file (numbered from 1), "" for none.
std::string line_prefix(int line) { return line < 0 ? std::string() : "line " + std::to_string(line + 1) + ": "; }

// The line a value row's value came from (its last line), or NO_LINE.
int value_line(const ConfigFile& cfg, int row) {
  const std::vector<int>& lines = cfg.keyword_lines(row);
  return lines.empty() ? NO_LINE : lines.back();
}

// What makes the mailer refuse a session or go its own way: no Address, Hold or NetFile,
// and values that name nothing usable (faults).
std::vector<std::string> configuration_faults(const ConfigFile& cfg) {
  std::vector<std::string> faults;
  static constexpr struct {
    int row;
    const char* why;
  } REQUIRED[] = {
      {KW_ADDRESS, "not given; the mailer takes part in no mail session without its own address"},
      {KW_HOLD, "not given; the mailer takes part in no mail session without an outbound directory"},
      {KW_NETFILE, "not given; the mailer takes part in no mail session without an inbound directory"},
  };
  for (const auto& required : REQUIRED)
    if (!cfg.keyword_marked(required.row)) faults.push_back(keyword_name(required.row) + ": " + required.why);
  for (int row = 0; row < KEYWORD_COUNT; ++row) {
    if (!cfg.keyword_marked(row)) continue;
    const keyword_entry& e = cfg.row(row);
    // Include is a list row, but each of its entries names a configuration file to read.
    const bool is_path = e.type == KT_DIR || e.type == KT_FILE || row == KW_INCLUDE;
    const std::vector<ListEntry>& list = cfg.list(row);
    if (row == KW_ADDRESS) {
      for (const ListEntry& entry : list) {
        if (!parse_fido_address(entry.text)) {
          faults.push_back(line_prefix(entry.line) + keyword_name(row) + " " + cfg.locale_text(entry) +
                           ": not an address (zone:net/node[.point][@domain])");
        }
      }
      continue;
    }
    if (!is_path) continue;
    std::vector<std::pair<std::string, int>> values;
    if (is_list_keyword(row)) {
      for (const ListEntry& entry : list) values.emplace_back(cfg.locale_text(entry), entry.line);
    } else if (e.value) {
      values.emplace_back(cfg.locale_value(row), value_line(cfg, row));
    }
    for (const auto& [value, line] : values) {
      if (value.empty()) continue;
      const std::string fault = path_fault(value, e.type == KT_DIR);
      if (!fault.empty()) faults.push_back(line_prefix(line) + keyword_name(row) + " " + value + ": " + fault);
    }
  }
  return faults;
}

// What makes the mailer behave otherwise than the forms show, or than the sysop may think
// (warnings: printed, but no fault).
std::vector<std::string> configuration_warnings(const ConfigFile& cfg) {
  std::vector<std::string> warnings;
  for (const int row : {KW_SYSTEM, KW_SYSOP}) {
    if (!cfg.keyword_marked(row))
      warnings.push_back("warning: " + keyword_name(row) + ": not given; later versions of the mailer refuse to run without it");
  }
  for (int row = 0; row < KEYWORD_COUNT; ++row) {
    const keyword_entry& e = cfg.row(row);
    if (e.type == KT_FLAG || is_list_keyword(row) || !cfg.keyword_marked(row)) continue;
    const std::vector<int>& lines = cfg.keyword_lines(row);
    if (lines.size() > 1 && !is_multi_value_keyword(row)) {
      std::string where;
      for (std::size_t i = 0; i + 1 < lines.size(); ++i) where += (i == 0 ? "" : ", ") + std::to_string(lines[i] + 1);
      warnings.push_back("warning: " + line_prefix(lines.back()) + keyword_name(row) + " is also given on line" +
                         (lines.size() > 2 ? "s " : " ") + where + "; the mailer uses this line, the last");
    }
  }
  // A value cut at a ";" keeps the blanks before it: the mailer reads them as part of it
  // (for a path, as part of the name).
  for (int row = 0; row < KEYWORD_COUNT; ++row) {
    const keyword_entry& e = cfg.row(row);
    if (e.type == KT_FLAG || !cfg.keyword_marked(row)) continue;
    std::vector<int> lines;
    if (is_list_keyword(row)) {
      for (const ListEntry& entry : cfg.list(row)) lines.push_back(entry.line);
    } else if (is_multi_value_keyword(row)) {
      lines = cfg.keyword_lines(row);
    } else {
      lines.push_back(value_line(cfg, row));
    }
    for (const int line : lines) {
      if (line < 0) continue;
      const std::string_view text = cfg.line_text(static_cast<std::size_t>(line));
      const std::string value = config_value(text, e.length);
      if (text.find(';', e.length) == std::string_view::npos || value.empty() ||
          (value.back() != ' ' && value.back() != '\t'))
        continue;
      warnings.push_back("warning: " + line_prefix(line) + keyword_name(row) + " \"" + text_to_locale(value, cfg.encoding()) +
                         "\": the blanks before the ';' are part of the value");
    }
  }
  return warnings;
}

int run_script_commands(const ScriptPlan& plan, const ScriptRun& run, std::FILE* out, std::FILE* err) {
  if (!plan.error.empty()) {
    complain(err, plan.error);
    std::fprintf(err, "%s\n", run.usage_text);
    return EXIT_USAGE;
  }
  bool checking = false;
  bool outbound = false;
  for (const ScriptCommand& c : plan.commands) {
    checking |= c.kind == ScriptCommandKind::Check;
    outbound |= is_outbound_command(c.kind);
  }

  // The configuration as start-up reads it. Its notices (a file that cannot be read, the
  // list limits) are what --check reports; for the other commands they are warnings.
  const std::string config_file_name = resolve_config_file_name(run.config_file_name, run.config_file_is_default);
  ConfigFile cfg;
  const bool read = cfg.read_config(program_disk(), config_file_name);
  // A copy: the queue is emptied right after.
  std::vector<std::string> notices = pending_config_notices();
  clear_pending_config_notices();
  if (!checking) {
    for (const std::string& notice : notices) complain(err, config_file_name + ": " + notice);
  }

  const OutboundSettings settings = outbound_settings(cfg);
  const std::string& prefix = settings.prefix;
  if (outbound && prefix.empty()) {
    complain(err, MSG_NO_HOLD);
    return EXIT_SCRIPT_FAILED;
  }
  // Every address is checked before anything is written: a call with a bad one does nothing.
  std::vector<FidoAddress> destinations(plan.commands.size());
  bool bad_address = false;
  for (std::size_t i = 0; i < plan.commands.size(); ++i) {
    const ScriptCommand& c = plan.commands[i];
    if (!adds_work(c.kind)) continue;
    const std::string& text = c.kind == ScriptCommandKind::Poll ? c.value
                              : c.kind == ScriptCommandKind::Send ? plan.to
                                                                  : plan.from;
    const DestinationCheck check = check_destination(text, settings);
    // A script cannot be asked whether it means the own node, or a zone no Address line
    // lists: both are refused.
    std::string fault = check.fault;
    if (fault.empty() && check.unlisted_zone) {
      fault = "zone " + std::to_string(check.address->zone) + " is in no Address line of the configuration";
    } else if (fault.empty() && check.own) {
      fault = "this node's own address";
    }
    if (!fault.empty()) {
      complain(err, text + ": " + fault);
      bad_address = true;
      continue;
    }
    destinations[i] = *check.address;
  }
  if (bad_address) return EXIT_USAGE;

  bool failed = false;
  bool busy = false;
  for (std::size_t i = 0; i < plan.commands.size(); ++i) {
    const ScriptCommand& c = plan.commands[i];
    if (c.kind == ScriptCommandKind::Check) {
      bool found = false;
      for (const std::string& notice : notices) put_line(out, cells_to_locale(notice)), found = true;
      // A file that could not be read has nothing more to say than that.
      if (read) {
        for (const std::string& fault : configuration_faults(cfg)) put_line(out, fault), found = true;
        for (const std::string& warning : configuration_warnings(cfg)) put_line(out, warning);
      }
      failed |= found;
      continue;
    }
    if (c.kind == ScriptCommandKind::List) {
      std::vector<OutboundEntry> table;
      std::vector<OutboundEntry> locks;
      int error = 0;
      read_whole_outbound(settings, &table, &error, plan.json ? &locks : nullptr);
      if (error != 0) {
        complain(err, prefix + ": " + outbound_list_fault(prefix, error));
        failed = true;
        continue;
      }
      for (const OutboundEntry& entry : table) put_line(out, plan.json ? outbound_json_line(entry, prefix) : outbound_text_line(entry));
      // A node the mailer (or another zant) is working on: its lock, and whose it is.
      for (const OutboundEntry& lock : locks) {
        put_line(out, busy_json_line(lock, lock_pid(entry_directory(prefix, lock) + lock.file_name), prefix));
      }
      continue;
    }
    const FidoAddress& to = destinations[i];
    ActionResult result;
    std::string address = plan.from;
    switch (c.kind) {
      case ScriptCommandKind::Poll:
        address = c.value;
        result = outbound_poll(prefix, to, plan.flavour, settings.zone);
        break;
      case ScriptCommandKind::Send:
        // The mailer runs elsewhere: it needs the whole path.
        address = plan.to;
        result = outbound_send(prefix, to, plan.flavour, absolute_path(c.value), plan.delete_after, settings.zone);
        break;
      case ScriptCommandKind::Request:
        result = outbound_request(prefix, to, plan.flavour, c.value, settings.zone);
        break;
      default:
        result = outbound_update(prefix, to, plan.flavour, c.value, settings.zone);
        break;
    }
    if (result.done()) {
      put_line(out, done_text(c, address, plan.flavour, result));
    } else {
      complain(err, std::string(command_word(c.kind)) + " " + c.value + ": " + result.message);
      (result.busy ? busy : failed) = true;
    }
  }
  if (std::fflush(out) != 0 || std::ferror(out)) {
    complain(err, std::string("standard output: ") + std::strerror(errno));
    return EXIT_SCRIPT_FAILED;
  }
  if (failed) return EXIT_SCRIPT_FAILED;
  return busy ? EXIT_NODE_BUSY : 0;
}

}  // namespace zant
