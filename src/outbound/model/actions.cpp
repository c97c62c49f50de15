// The outbound commands: every change to a node's files happens under its busy lock, is
// appended in place or renamed without replacing, and a failure is reported, never hidden.
#include "outbound/model/actions.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "base/clock.h"
#include "base/exit.h"
#include "base/path.h"
#include "base/text.h"
#include "outbound/model/zones.h"

namespace zant {

namespace {

constexpr const char* CRLF = "\r\n";

bool has_control(const std::string& text) {
  for (char c : text) {
    if (is_control(c)) return true;
  }
  return false;
}

std::string failure(const char* operation, int error) { return outbound_error_text(operation, error); }

// The failure of a file of the outbound that is not a plain file: said as what it is.
std::string file_failure(const char* operation, const std::string& name, int error) {
  switch (error) {
    case ELOOP: return std::string(operation) + name + " is a symbolic link, not followed";
    case EISDIR: return std::string(operation) + name + " is a directory";
    case EINVAL: return std::string(operation) + name + " is not a regular file";
    default: return failure(operation, error);
  }
}

// The name in a listing that equals name in another letter case (directories do not
// count); of several spellings the least, as name_in_any_case chooses. "" when none.
std::string find_name(const std::vector<DiskDirEntry>& names, const std::string& name) {
  std::string found;
  for (const DiskDirEntry& entry : names) {
    if (entry.is_directory || !same_name_any_case(entry.name, name)) continue;
    if (found.empty() || entry.name < found) found = entry.name;
  }
  return found;
}

// How the file's lines end (*eol: the first LF found decides, CR LF unless it is a lone
// LF; CR LF when there is none) and what the last line needs before a new one is added
// (*ending: nothing when it ends in LF, a LF when it ends in a lone CR, else *eol). Only a
// LF ends a line for the mailer, which splits at LF and drops the CR before it.
int examine_ending(DiskInterface& disk, int fd, std::uint64_t size, std::string* eol, std::string* ending) {
  *eol = CRLF;
  ending->clear();
  if (size == 0) return 0;
  char tail[2] = {0, 0};
  std::size_t got = 0;
  const std::uint64_t from = size >= 2 ? size - 2 : 0;
  if (int error = disk.pread(fd, tail, static_cast<std::size_t>(size - from), from, &got); error != 0) return error;
  // The file got shorter since its size was taken: its end is not known, so nothing is
  // appended (the caller reports the failure).
  if (got == 0) return EIO;
  const char last = tail[got - 1];
  if (last == '\n') {
    if (got < 2 || tail[got - 2] != '\r') eol->assign(1, '\n');
    return 0;
  }
  char block[4096];
  char before = '\0';
  bool decided = false;
  for (std::uint64_t at = 0; at < size && !decided;) {
    if (int error = disk.pread(fd, block, sizeof block, at, &got); error != 0) return error;
    if (got == 0) break;
    for (std::size_t i = 0; i < got && !decided; ++i) {
      if (block[i] == '\n') {
        if (before != '\r') eol->assign(1, '\n');
        decided = true;
      }
      before = block[i];
    }
    at += got;
  }
  if (last == '\r') {
    ending->assign(1, '\n');
  } else {
    ending->assign(*eol);
  }
  return 0;
}

// A file of the outbound opened for appending: the one there, or one this command made.
struct OpenedFile {
  int fd = -1;
  bool created = false;
};

// Opens the file at path for appending, making it when it is missing. What is there in
// its place is looked at first and never followed: a symbolic link (ELOOP), a directory
// (EISDIR) or anything else but a regular file (EINVAL) is refused before it is opened.
int open_in_outbound(DiskInterface& disk, const std::string& path, OpenedFile* file) {
  file->created = false;
  DiskFileStatus status;
  if (int error = disk.lstat(path, &status); error != 0) return error;
  if (status.exists) {
    if (status.is_symlink) return ELOOP;
    if (status.is_directory) return EISDIR;
    if (!status.is_regular) return EINVAL;
    return disk.open_append(path, false, &file->fd);
  }
  const int error = disk.create_exclusive(path, 0666, &file->fd);
  file->created = error == 0;
  return error;
}

// Closes a file opened for a command whose work ended there; a file it made is removed
// again when even the close fails.
int close_opened(DiskInterface& disk, const std::string& path, OpenedFile* file) {
  const int error = disk.close(file->fd);
  file->fd = -1;
  if (error != 0 && file->created) (void)disk.unlink(path);
  return error;
}

// Cuts the file at path back to length after a failed close (the descriptor is gone).
void cut_back(DiskInterface& disk, const std::string& path, std::uint64_t length) {
  int fd = -1;
  if (disk.open_append(path, false, &fd) != 0) return;
  (void)disk.ftruncate(fd, length);
  (void)disk.close(fd);
}

// Appends line to the opened file (path gives a second descriptor to read its end
// through) and closes it. A failure leaves the file as it was: cut back to its old
// length, or removed when the command made it.
int append_to(DiskInterface& disk, const std::string& path, OpenedFile* file, const std::string& line) {
  auto undo = [&](std::uint64_t length, int error) {
    if (!file->created) (void)disk.ftruncate(file->fd, length);
    (void)disk.close(file->fd);
    file->fd = -1;
    if (file->created) (void)disk.unlink(path);
    return error;
  };
  DiskFileStatus status;
  if (int error = disk.fstat(file->fd, &status); error != 0) {
    (void)disk.close(file->fd);
    file->fd = -1;
    if (file->created) (void)disk.unlink(path);
    return error;
  }
  std::string eol = CRLF;
  std::string ending;
  if (status.size > 0) {
    // The appending descriptor cannot read: the end is looked at through a second one.
    int read_fd = -1;
    int error = disk.open_read(path, &read_fd);
    if (error == 0) {
      error = examine_ending(disk, read_fd, status.size, &eol, &ending);
      (void)disk.close(read_fd);
    }
    if (error != 0) return undo(status.size, error);
  }
  if (int error = write_all(disk, file->fd, ending + line + eol); error != 0) return undo(status.size, error);
  const int closed = disk.close(file->fd);
  file->fd = -1;
  if (closed != 0) {
    if (file->created) {
      (void)disk.unlink(path);
    } else {
      cut_back(disk, path, status.size);
    }
    return closed;
  }
  return 0;
}

bool has_wildcard(const std::string& path) { return path.find_first_of("*?") != std::string::npos; }

// "5 minutes old": how long ago a lock was made, in the largest unit that fits twice.
std::string age_text(std::int64_t age) {
  if (age < 0) return "of unknown age";
  struct Unit {
    std::int64_t seconds;
    const char* name;
  };
  constexpr Unit UNITS[] = {{86400, "day"}, {3600, "hour"}, {60, "minute"}};
  std::int64_t count = age;
  const char* name = "second";
  for (const Unit& unit : UNITS) {
    if (age >= 2 * unit.seconds) {
      count = age / unit.seconds;
      name = unit.name;
      break;
    }
  }
  return std::to_string(count) + " " + name + (count == 1 ? "" : "s") + " old";
}

// What a lock another program holds says: its age and the process id written in it.
ActionResult busy_result(const std::string& prefix, const std::string& who, const std::string& lock_file) {
  DiskInterface& disk = program_disk();
  DiskFileStatus status;
  std::int64_t age = -1;
  std::string pid;
  if (disk.lstat(prefix + lock_file, &status) == 0 && status.exists) {
    age = program_clock().now() - status.mtime;
    if (age < 0) age = 0;
    std::string contents;
    if (status.is_regular && disk.read_file(prefix + lock_file, &contents) == 0) {
      std::size_t at = contents.find_first_not_of(" \t");
      while (at != std::string::npos && at < contents.size() && is_ascii_digit(contents[at]) && pid.size() < 10) {
        pid += contents[at++];
      }
    }
  }
  ActionResult busy{busy_message(who, lock_file, age, pid)};
  busy.busy = true;
  return busy;
}

// The work of a command on the node whose files are named base in the folder prefix, under
// the node's lock; who is the node as the busy message names it.
template <typename Work>
ActionResult locked_at(const std::string& prefix, const std::string& base, const std::string& who,
                       const char* operation, Work work) {
  // One look at the folder's names serves the whole command: the lock, the names of the
  // node's files in any case.
  std::vector<DiskDirEntry> names;
  if (int error = program_disk().list_names(prefix, &names); error != 0) return {failure(operation, error)};
  const std::string lock_name = base + ".bsy";
  NodeLock lock;
  const int error = lock.acquire_named(prefix, base, names);
  if (error == EBUSY || error == ELOOP) {
    const std::string found = find_name(names, lock_name);
    const std::string held = found.empty() ? lock_name : found;
    if (error == ELOOP) return {"Lock " + held + " is a symbolic link, not followed; nothing was changed."};
    return busy_result(prefix, who, held);
  }
  ActionResult result = error != 0 ? ActionResult(failure(operation, error)) : work(names);
  // A lock left behind keeps the mailer off the node: the command says so, after what
  // its own work said.
  const std::string name = lock.file_name();
  if (const int unlocked = lock.release(); unlocked != 0) {
    const std::string stays = lock_left_message(name, unlocked);
    result.message = result.done() ? stays : result.message + "; " + stays;
  }
  return result;
}

template <typename Work>
ActionResult locked(const std::string& prefix, int net, int node, const char* operation, Work work) {
  return locked_at(prefix, node_base_name(net, node), std::to_string(net) + "/" + std::to_string(node), operation,
                   work);
}

// The lock of a listed line's node, in the folder the line's file lies in; a bundle
// whose destination its name does not tell has no node to lock (nothing to check).
template <typename Work>
ActionResult locked_entry(const std::string& prefix, const OutboundEntry& entry, const char* operation, Work work) {
  if (entry.folder.empty()) return locked(prefix, entry.net, entry.node, operation, work);
  if (!entry.node_known) {
    std::vector<DiskDirEntry> names;
    if (int error = program_disk().list_names(entry.folder, &names); error != 0) return {failure(operation, error)};
    return work(names);
  }
  const std::string base = entry.in_point_folder ? point_base_name(entry.point) : node_base_name(entry.net, entry.node);
  return locked_at(entry.folder, base, shown_address(entry), operation, work);
}

bool is_flow_file_of(const std::string& name, const std::string& base) {
  if (name.size() != base.size() + 4 || name[base.size()] != '.') return false;
  if (!same_name_any_case(name.substr(0, base.size()), base)) return false;
  return ascii_upper(name[base.size() + 2]) == 'L' && ascii_upper(name[base.size() + 3]) == 'O';
}

// Whether the regular file at path (never a link) holds line, read as the mailer reads
// it: split at LF, the CR before it dropped; with marks, a "^" or "#" in front is not
// part of the line.
bool file_lists_line(const std::string& path, std::string_view wanted, bool marks) {
  DiskInterface& disk = program_disk();
  DiskFileStatus status;
  if (disk.lstat(path, &status) != 0 || !status.is_regular) return false;
  std::string contents;
  if (disk.read_file(path, &contents) != 0) return false;
  std::size_t at = 0;
  while (at < contents.size()) {
    std::size_t end = contents.find('\n', at);
    if (end == std::string::npos) end = contents.size();
    std::string_view line(contents.data() + at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (marks && !line.empty() && (line.front() == '^' || line.front() == '#')) line.remove_prefix(1);
    if (line == wanted) return true;
    at = end + 1;
  }
  return false;
}

// The first flow file of the node (any flavour, in name order) that already lists path,
// with or without a "^" or "#" in front, read line by line as the mailer reads it (split
// at LF, the CR before it dropped). A link or anything but a regular file is not read.
std::string flow_file_listing(const std::string& prefix, const std::string& base, const std::vector<DiskDirEntry>& names,
                              const std::string& path) {
  std::vector<std::string> flows;
  for (const DiskDirEntry& entry : names) {
    if (!entry.is_directory && is_flow_file_of(entry.name, base)) flows.push_back(entry.name);
  }
  std::sort(flows.begin(), flows.end());
  for (const std::string& flow : flows) {
    if (file_lists_line(prefix + flow, path, true)) return flow;
  }
  return {};
}

// The node's flow file of the flavour, opened (made when missing) into *file.
ActionResult open_flow_file(const std::string& prefix, const std::string& base, const std::vector<DiskDirEntry>& names,
                            int flavour, OpenedFile* file) {
  const std::string name = base + "." +
                           static_cast<char>(ascii_lower(FLAVOUR_LETTERS[flavour & 3])) + "lo";
  const std::string existing = find_name(names, name);
  ActionResult result;
  result.flow_file = existing.empty() ? name : existing;
  if (int error = open_in_outbound(program_disk(), prefix + result.flow_file, file); error != 0) {
    result.message = file_failure(OP_FLOW, result.flow_file, error);
    return result;
  }
  result.flow_created = file->created;
  return result;
}

// The node polled: its flow file of the flavour made when missing, nothing written to it.
ActionResult poll_work(const std::string& prefix, const std::string& base, const std::vector<DiskDirEntry>& names,
                       int flavour) {
  OpenedFile file;
  ActionResult result = open_flow_file(prefix, base, names, flavour, &file);
  if (!result.done()) return result;
  if (int error = close_opened(program_disk(), prefix + result.flow_file, &file); error != 0) {
    result.message = failure(OP_FLOW, error);
    result.flow_created = false;
  }
  return result;
}

// The line appended to the node's request file; a flow file made for this command (the
// poll before it) goes again when that fails.
ActionResult request_work(const std::string& prefix, const std::string& base, const std::vector<DiskDirEntry>& names,
                          ActionResult flow, const std::string& line) {
  DiskInterface& disk = program_disk();
  const std::string name = base + ".req";
  const std::string existing = find_name(names, name);
  flow.request_file = existing.empty() ? name : existing;
  const std::string path = prefix + flow.request_file;
  auto failed = [&](std::string message) {
    if (flow.flow_created) (void)disk.unlink(prefix + flow.flow_file);
    flow.flow_created = false;
    flow.message = std::move(message);
    return flow;
  };
  // The mailer reads the file line by line: a control character would change the line.
  if (has_control(line)) return failed(std::string(OP_REQUEST) + "the name holds a control character");
  // Asked again (a retry after the node was busy, say): the line is there already.
  if (file_lists_line(prefix + flow.request_file, line, false)) {
    flow.queued_in = flow.request_file;
    flow.line = line;
    return flow;
  }
  OpenedFile file;
  if (int error = open_in_outbound(disk, path, &file); error != 0) {
    return failed(file_failure(OP_REQUEST, flow.request_file, error));
  }
  if (int error = append_to(disk, path, &file, line); error != 0) return failed(failure(OP_REQUEST, error));
  flow.line = line;
  return flow;
}

// The node as messages name it: the own zone's nodes as net/node, another zone's with its
// zone in front, a point with its number behind.
std::string destination_text(const FidoAddress& to, int own_zone) {
  std::string text = to.has_zone && own_zone != 0 && to.zone != own_zone ? std::to_string(to.zone) + ":" : "";
  text += std::to_string(to.net) + "/" + std::to_string(to.node);
  if (to.has_point && to.point != 0) text += "." + std::to_string(to.point);
  return text;
}

// A command adding work for a node wherever the mailer looks for its files: its zone's
// folder and its point folder are made when missing, and removed again when the command
// fails (a folder something else has put a file into meanwhile stays).
template <typename Work>
ActionResult at_place(const std::string& prefix, const FidoAddress& to, int own_zone, const char* operation,
                      Work work) {
  NodePlace place;
  if (int error = find_node_place(prefix, own_zone, to, &place); error != 0) {
    if (error == EINVAL) return {std::string(operation) + "the outbound's name cannot take a zone's extension"};
    return {failure(operation, error)};
  }
  std::vector<std::string> made;
  if (int error = make_place_folders(place, &made); error != 0) {
    remove_made_folders(made);
    return {failure(operation, error)};
  }
  ActionResult result =
      locked_at(place.directory, place.base, destination_text(to, own_zone), operation,
                [&](const std::vector<DiskDirEntry>& names) { return work(place.directory, place.base, names); });
  if (!result.done()) remove_made_folders(made);
  if (place.directory != prefix) result.folder = place.directory;
  return result;
}

}  // namespace

std::string busy_message(int net, int node, const std::string& lock_file, std::int64_t age, const std::string& pid) {
  return busy_message(std::to_string(net) + "/" + std::to_string(node), lock_file, age, pid);
}

std::string busy_message(const std::string& who, const std::string& lock_file, std::int64_t age, const std::string& pid) {
  return "Node " + who + " is busy (" + lock_file + ", " +
         age_text(age) + ", " + (pid.empty() ? std::string("no process id in it") : "process " + pid) +
         "); nothing was changed.";
}

std::string lock_left_message(const std::string& lock_file, int error) {
  return outbound_error_text("Lock " + lock_file + " not removed: ", error);
}

DestinationCheck check_destination(std::string_view answer, const OwnAddress& own) {
  OutboundSettings settings;
  settings.own = own;
  if (own.present) {
    settings.addresses.push_back(own.address);
    settings.zone = own.address.has_zone ? own.address.zone : 0;
    settings.domain = own.address.domain;
  }
  return check_destination(answer, settings);
}

DestinationCheck check_destination(std::string_view answer, const OutboundSettings& settings) {
  DestinationCheck check;
  const OwnAddress& own = settings.own;
  const std::size_t at = answer.find('@');
  if (at != std::string_view::npos) {
    const std::string_view domain = answer.substr(at + 1);
    bool good = !domain.empty() && domain.size() <= 8;
    for (char c : domain) {
      good = good && (is_ascii_digit(c) || (ascii_upper(c) >= 'A' && ascii_upper(c) <= 'Z') || c == '-');
    }
    if (!good) {
      check.fault = "the domain " + std::string(domain) + " is not a domain (letters, digits and -, at most 8)";
      return check;
    }
  }
  auto address = parse_fido_address(answer);
  if (!address) {
    check.fault = MSG_BAD_ADDRESS;
    return check;
  }
  const int own_zone = settings.zone;
  if (address->has_zone) {
    if (address->zone == 0) {
      check.fault = "zone 0 is no zone";
      return check;
    }
    // Which folder is the own zone's is known only from the own address.
    if (own_zone == 0) {
      check.fault = "zone " + std::to_string(address->zone) + " cannot be checked: this node's Address has no zone";
      return check;
    }
  }
  if (address->net == 0 && address->node == 0) {
    check.fault = "0/0 is no node";
    return check;
  }
  const int zone = address->has_zone ? address->zone : own_zone;
  // Another network's mail lies in an outbound of its own, which the configuration does
  // not name: a typed domain, or the domain of the only Address line of the zone. The own
  // domain is the first Address line's; an Address line without one is in it, as the
  // mailer reads them. When the first line names none, the domains other lines of the own
  // zone name are the own one, and a domain only other zones' lines name is another.
  std::string domain = address->domain;
  int lines_of_zone = 0;
  std::string zone_domain;
  std::vector<std::string> own_names;
  if (!settings.domain.empty()) own_names.push_back(settings.domain);
  bool named_elsewhere = false;
  for (const FidoAddress& line : settings.addresses) {
    const int line_zone = line.has_zone ? line.zone : own_zone;
    if (settings.domain.empty() && !line.domain.empty() && line_zone == own_zone) own_names.push_back(line.domain);
    if (line_zone != zone || zone == 0) continue;
    ++lines_of_zone;
    zone_domain = line.domain;
  }
  if (domain.empty() && lines_of_zone == 1) domain = zone_domain;
  if (!domain.empty() && settings.domain.empty()) {
    for (const FidoAddress& line : settings.addresses) named_elsewhere |= same_name_any_case(line.domain, domain);
  }
  const bool own_domain = std::any_of(own_names.begin(), own_names.end(),
                                      [&](const std::string& name) { return same_name_any_case(name, domain); });
  if (!domain.empty() && !own_domain && (!settings.domain.empty() || named_elsewhere)) {
    check.fault = "the domain " + domain + " has its own outbound, which zant does not handle yet";
    return check;
  }
  check.unlisted_zone = address->has_zone && lines_of_zone == 0;
  const int own_point = own.address.has_point ? own.address.point : 0;
  const int point = address->has_point ? address->point : 0;
  check.own = own.present && zone == own_zone && own.address.net == address->net &&
              own.address.node == address->node && own_point == point;
  check.address = address;
  return check;
}

int NodeLock::acquire(const std::string& prefix, int net, int node) {
  std::vector<DiskDirEntry> names;
  if (int error = program_disk().list_names(prefix, &names); error != 0) return error;
  return acquire(prefix, net, node, names);
}

int NodeLock::acquire(const std::string& prefix, int net, int node, const std::vector<DiskDirEntry>& names) {
  return acquire_named(prefix, node_base_name(net, node), names);
}

int NodeLock::acquire_named(const std::string& prefix, const std::string& base, const std::vector<DiskDirEntry>& names) {
  (void)release();  // a lock held before is given up; its caller has done its work
  DiskInterface& disk = program_disk();
  const std::string name = base + ".bsy";
  if (const std::string found = find_name(names, name); !found.empty()) {
    DiskFileStatus status;
    return disk.lstat(prefix + found, &status) == 0 && status.is_symlink ? ELOOP : EBUSY;
  }
  const std::string path = prefix + name;
  int fd = -1;
  {
    // No signal may end the program between the lock's making and its registration: the
    // .bsy would stay behind and keep the mailer off the node.
    const ExitSignalsHeld held;
    if (int error = disk.create_exclusive(path, 0644, &fd); error != 0) return error == EEXIST ? EBUSY : error;
    path_ = path;
    slot_ = register_exit_unlink(path);
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  const int error = write_all(disk, fd, pid);
  const int closed = disk.close(fd);
  // A lock whose process id could not be written stays held: release() removes it, and
  // says so when it cannot.
  return error != 0 ? error : closed;
}

int NodeLock::release() {
  if (path_.empty()) return 0;
  // Removed and forgotten in one step: a signal in between would remove the name again,
  // which by then may be the mailer's own lock.
  const ExitSignalsHeld held;
  const int error = program_disk().unlink(path_);
  unregister_exit_unlink(slot_);
  slot_ = -1;
  path_.clear();
  return error;
}

std::string NodeLock::file_name() const { return file_part(path_); }

int append_line(const std::string& path, const std::string& line) {
  DiskInterface& disk = program_disk();
  OpenedFile file;
  if (int error = open_in_outbound(disk, path, &file); error != 0) return error;
  return append_to(disk, path, &file, line);
}

std::string file_to_send_fault(const std::string& path) {
  if (path.empty() || path[0] != '/') return std::string(OP_SEND) + path + " is not a full path";
  if (has_control(path)) return std::string(OP_SEND) + "the path holds a control character";
  DiskFileStatus status;
  if (int error = program_disk().stat(path, &status); error != 0) return failure(OP_SEND, error);
  if (!status.exists) return failure(OP_SEND, ENOENT);
  if (status.is_directory) return failure(OP_SEND, EISDIR);
  if (!status.is_regular) return std::string(OP_SEND) + "not a regular file";
  return {};
}

std::string update_request_line(const std::string& path, int* error) {
  *error = 0;
  DiskFileStatus status;
  if (has_wildcard(path)) {
    *error = ENOENT;
    return {};
  }
  if (int e = program_disk().stat(path, &status); e != 0 || !status.exists) {
    *error = e != 0 ? e : ENOENT;
    return {};
  }
  if (!status.is_regular) {
    *error = status.is_directory ? EISDIR : EINVAL;
    return {};
  }
  return file_part(path) + " " + std::to_string(status.mtime < 0 ? 0 : status.mtime);
}

ActionResult kill_outbound_file(const std::string& prefix, const OutboundEntry& entry) {
  return locked_entry(prefix, entry, OP_DELETE, [&](const std::vector<DiskDirEntry>&) -> ActionResult {
    DiskInterface& disk = program_disk();
    const std::string path = entry_directory(prefix, entry) + entry.file_name;
    // What is deleted is what the list showed: a file that grew or was rewritten since
    // (the mailer or a tosser at work) is left alone.
    DiskFileStatus status;
    if (int error = disk.stat(path, &status); error != 0) return {failure(OP_DELETE, error)};
    if (!status.exists) return {failure(OP_DELETE, ENOENT)};
    if (status.size != entry.file_size || status.mtime != entry.mtime) {
      ActionResult changed{entry.shown_name + " has changed since the list was shown; nothing was deleted"};
      changed.changed = true;
      return changed;
    }
    if (int error = disk.unlink(path); error != 0) return {failure(OP_DELETE, error)};
    return {};
  });
}

std::string flavoured_name(const std::string& name, char command, const char** refusal) {
  *refusal = nullptr;
  const std::size_t dot = name.rfind('.');
  const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  const std::string upper = to_upper_ascii(ext);
  if (!upper.empty() && upper[0] == 'R') {
    *refusal = MSG_REQUEST_FILE;
    return {};
  }
  if (upper.size() >= 3 && is_ascii_digit(upper[2])) {
    *refusal = MSG_ARCMAIL;
    return {};
  }
  if (ext.empty()) return {};
  // The new extension keeps the case style of the old one.
  bool has_upper = false;
  bool has_lower = false;
  for (char c : ext) has_upper |= is_ascii_upper(c), has_lower |= is_ascii_lower(c);
  const bool lower = has_lower && !has_upper;
  std::string new_ext;
  if (command == 'N') {
    new_ext = upper.back() == 'O' ? "FLO" : "OUT";
  } else {
    new_ext = upper;
    new_ext[0] = command;
  }
  if (lower) {
    for (char& c : new_ext) c = ascii_lower(c);
  }
  return name.substr(0, dot + 1) + new_ext;
}

ActionResult change_flavour(const std::string& prefix, const OutboundEntry& entry, char command) {
  const char* refusal = nullptr;
  const std::string new_name = flavoured_name(entry.file_name, command, &refusal);
  if (refusal != nullptr) return {refusal};
  if (new_name.empty()) return {failure(OP_RENAME, EINVAL)};
  if (same_name_any_case(new_name, entry.file_name)) {
    const char* word = command == 'C' ? "Crash" : command == 'D' ? "Direct" : command == 'H' ? "Hold" : "Normal";
    return {entry.shown_name + " is " + word + " already"};
  }
  return locked_entry(prefix, entry, OP_RENAME, [&](const std::vector<DiskDirEntry>& names) -> ActionResult {
    // A rename never replaces: the other file's list of files to send would be lost.
    if (!find_name(names, new_name).empty()) return {failure(OP_RENAME, EEXIST)};
    const std::string dir = entry_directory(prefix, entry);
    if (int error = program_disk().rename_noreplace(dir + entry.file_name, dir + new_name); error != 0) {
      return {failure(OP_RENAME, error)};
    }
    return {};
  });
}

ActionResult outbound_poll(const std::string& prefix, const FidoAddress& to, int flavour, int own_zone) {
  return at_place(prefix, to, own_zone, OP_FLOW,
                  [&](const std::string& dir, const std::string& base, const std::vector<DiskDirEntry>& names) {
                    return poll_work(dir, base, names, flavour);
                  });
}

ActionResult outbound_request(const std::string& prefix, const FidoAddress& to, int flavour, const std::string& file,
                              int own_zone) {
  if (has_control(file)) return {std::string(OP_REQUEST) + "the name holds a control character"};
  return at_place(prefix, to, own_zone, OP_FLOW,
                  [&](const std::string& dir, const std::string& base, const std::vector<DiskDirEntry>& names) {
                    ActionResult flow = poll_work(dir, base, names, flavour);
                    if (!flow.done()) return flow;
                    return request_work(dir, base, names, flow, file);
                  });
}

ActionResult outbound_send(const std::string& prefix, const FidoAddress& to, int flavour, const std::string& path,
                           bool delete_after, int own_zone) {
  // The file is looked at before anything is written: a send that cannot be done leaves
  // no flow file behind.
  if (std::string fault = file_to_send_fault(path); !fault.empty()) return {fault};
  return at_place(prefix, to, own_zone, OP_FLOW, [&](const std::string& dir, const std::string& base,
                                                      const std::vector<DiskDirEntry>& names) {
    ActionResult result;
    // Sent again (a retry after the node was busy, say): the mailer would send it twice.
    if (std::string queued = flow_file_listing(dir, base, names, path); !queued.empty()) {
      result.queued_in = queued;
      result.flow_file = queued;
      result.line = path;
      return result;
    }
    OpenedFile file;
    result = open_flow_file(dir, base, names, flavour, &file);
    if (!result.done()) return result;
    const std::string line = (delete_after ? "^" : "") + path;
    if (int error = append_to(program_disk(), dir + result.flow_file, &file, line); error != 0) {
      result.message = failure(OP_FLOW, error);
      result.flow_created = false;
      return result;
    }
    result.line = line;
    return result;
  });
}

ActionResult outbound_update(const std::string& prefix, const FidoAddress& to, int flavour, const std::string& path,
                             int own_zone) {
  int error = 0;
  const std::string line = update_request_line(path, &error);
  if (error == EINVAL) return {std::string(OP_UPDATE) + "not a regular file"};
  if (error != 0) return {failure(OP_UPDATE, error)};
  if (has_control(line)) return {std::string(OP_UPDATE) + "the name holds a control character"};
  return at_place(prefix, to, own_zone, OP_FLOW, [&](const std::string& dir, const std::string& base,
                                                      const std::vector<DiskDirEntry>& names) {
    ActionResult flow;
    if (flavour >= 1 && flavour <= 3) {
      flow = poll_work(dir, base, names, flavour);
      if (!flow.done()) return flow;
    }
    return request_work(dir, base, names, flow, line);
  });
}

}  // namespace zant
