// The outbound commands: every change to a node's files happens under its busy lock, is
// appended in place or renamed without replacing, and a failure is reported, never hidden.
#include "outbound/actions.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/exit.h"
#include "base/text.h"

namespace zant {

namespace {

constexpr const char* CRLF = "\r\n";

bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }

std::string failure(const char* operation, int error) { return outbound_error_text(operation, error); }

// The name to use for a file of the outbound: the one on disk when it exists in any case,
// else the name as given (lower case for the files zant makes).
std::string name_on_disk(const std::string& prefix, const std::string& name) {
  std::string found = name_in_any_case(prefix, name);
  return found.empty() ? name : found;
}

int write_all(DiskInterface& disk, int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t written = 0;
    if (int error = disk.write(fd, bytes.data() + done, bytes.size() - done, &written); error != 0) return error;
    if (written == 0) return EIO;
    done += written;
  }
  return 0;
}

// How the file's lines end, and whether its last line lacks an ending: the first line end
// found decides (CR LF unless it is a lone LF).
int examine_ending(DiskInterface& disk, int fd, std::uint64_t size, std::string* eol, bool* missing) {
  *eol = CRLF;
  *missing = false;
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
    if (got < 2 || tail[got - 2] != '\r') *eol = "\n";
    return 0;
  }
  if (last == '\r') return 0;
  *missing = true;
  char block[4096];
  char before = '\0';
  for (std::uint64_t at = 0; at < size;) {
    if (int error = disk.pread(fd, block, sizeof block, at, &got); error != 0) return error;
    if (got == 0) break;
    for (std::size_t i = 0; i < got; ++i) {
      if (block[i] == '\n') {
        if (before != '\r') *eol = "\n";
        return 0;
      }
      before = block[i];
    }
    at += got;
  }
  return 0;
}

// Cuts the file at path back to length after a failed close (the descriptor is gone).
void cut_back(DiskInterface& disk, const std::string& path, std::uint64_t length) {
  int fd = -1;
  if (disk.open_update(path, &fd) != 0) return;
  (void)disk.ftruncate(fd, length);
  (void)disk.close(fd);
}

// The last part of a path, the file's own name.
std::string file_part(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool has_wildcard(const std::string& path) { return path.find_first_of("*?") != std::string::npos; }

template <typename Work>
ActionResult locked(const std::string& prefix, int net, int node, const char* operation, Work work) {
  NodeLock lock;
  const int error = lock.acquire(prefix, net, node);
  if (error == EBUSY) {
    ActionResult busy{busy_message(net, node)};
    busy.busy = true;
    return busy;
  }
  ActionResult result = error != 0 ? ActionResult(failure(operation, error)) : work();
  // A lock left behind keeps the mailer off the node: the command says so, after what
  // its own work said.
  const std::string name = lock.file_name();
  if (const int unlocked = lock.release(); unlocked != 0) {
    const std::string stays = lock_left_message(name, unlocked);
    result.message = result.done() ? stays : result.message + "; " + stays;
  }
  return result;
}

}  // namespace

std::string busy_message(int net, int node) {
  return "Node " + std::to_string(net) + "/" + std::to_string(node) + " is busy (a .bsy file exists); nothing was changed.";
}

std::string lock_left_message(const std::string& lock_file, int error) {
  return outbound_error_text("Lock " + lock_file + " not removed: ", error);
}

std::optional<FidoAddress> check_destination(std::string_view answer, const OwnAddress& own) {
  auto address = parse_fido_address(answer);
  if (!address) return std::nullopt;
  if (address->has_zone && (!own.present || !own.address.has_zone || own.address.zone != address->zone)) {
    return std::nullopt;
  }
  if (address->has_point && address->point != 0) return std::nullopt;
  return address;
}

std::string node_base_name(int net, int node) {
  char text[16];
  std::snprintf(text, sizeof text, "%04x%04x", static_cast<unsigned>(net) & 0xFFFFu,
                static_cast<unsigned>(node) & 0xFFFFu);
  return text;
}

int NodeLock::acquire(const std::string& prefix, int net, int node) {
  (void)release();  // a lock held before is given up; its caller has done its work
  const std::string name = node_base_name(net, node) + ".bsy";
  if (!name_in_any_case(prefix, name).empty()) return EBUSY;
  DiskInterface& disk = program_disk();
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
  int fd = -1;
  if (int error = disk.open_append(path, true, &fd); error != 0) return error;
  DiskFileStatus status;
  int error = disk.fstat(fd, &status);
  std::string eol = CRLF;
  bool missing = false;
  if (error == 0 && status.size > 0) {
    // The appending descriptor cannot read: the end is looked at through a second one.
    int read_fd = -1;
    error = disk.open_read(path, &read_fd);
    if (error == 0) {
      error = examine_ending(disk, read_fd, status.size, &eol, &missing);
      (void)disk.close(read_fd);
    }
  }
  if (error != 0) {
    (void)disk.close(fd);
    return error;
  }
  const std::string bytes = (missing ? eol : std::string()) + line + eol;
  error = write_all(disk, fd, bytes);
  if (error != 0) {
    (void)disk.ftruncate(fd, status.size);
    (void)disk.close(fd);
    return error;
  }
  if (int closed = disk.close(fd); closed != 0) {
    cut_back(disk, path, status.size);
    return closed;
  }
  return 0;
}

bool file_to_send_exists(const std::string& path) {
  DiskFileStatus status;
  return program_disk().stat(path, &status) == 0 && status.exists;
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
  return file_part(path) + " " + std::to_string(status.mtime < 0 ? 0 : status.mtime);
}

ActionResult make_flow_file(const std::string& prefix, const FidoAddress& to, int flavour, const std::string* path,
                            bool delete_after) {
  DiskInterface& disk = program_disk();
  const std::string name = node_base_name(to.net, to.node) + "." +
                           static_cast<char>(ascii_lower(FLAVOUR_LETTERS[flavour & 3])) + "lo";
  const std::string existing = name_in_any_case(prefix, name);
  ActionResult result;
  result.flow_file = existing.empty() ? name : existing;
  result.flow_created = existing.empty();
  const std::string flow = prefix + result.flow_file;
  auto failed = [&result](const char* operation, int error) {
    result.message = failure(operation, error);
    return result;
  };
  // A poll makes the flow file when missing and leaves it as it is otherwise; a send
  // polls the node even when the file to send is missing, as the DOS program did.
  int fd = -1;
  if (int error = disk.open_append(flow, true, &fd); error != 0) {
    result.flow_created = false;
    return failed(OP_FLOW, error);
  }
  if (int error = disk.close(fd); error != 0) return failed(OP_FLOW, error);
  if (path == nullptr) return result;
  DiskFileStatus status;
  if (int error = disk.stat(*path, &status); error != 0 || !status.exists) {
    return failed(OP_SEND, error != 0 ? error : ENOENT);
  }
  const std::string line = (delete_after ? "^" : "") + *path;
  if (int error = append_line(flow, line); error != 0) return failed(OP_FLOW, error);
  result.line = line;
  return result;
}

ActionResult make_request_file(const std::string& prefix, const FidoAddress& to, const std::string& line) {
  ActionResult result;
  result.request_file = name_on_disk(prefix, node_base_name(to.net, to.node) + ".req");
  if (int error = append_line(prefix + result.request_file, line); error != 0) {
    result.message = failure(OP_REQUEST, error);
    return result;
  }
  result.line = line;
  return result;
}

ActionResult make_update_request(const std::string& prefix, const FidoAddress& to, const std::string& path) {
  int error = 0;
  const std::string line = update_request_line(path, &error);
  if (error != 0) return {failure(OP_UPDATE, error)};
  return make_request_file(prefix, to, line);
}

ActionResult kill_outbound_file(const std::string& prefix, const OutboundEntry& entry) {
  return locked(prefix, entry.net, entry.node, OP_DELETE, [&]() -> ActionResult {
    if (int error = program_disk().unlink(prefix + entry.file_name); error != 0) return {failure(OP_DELETE, error)};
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
  for (char c : ext) has_upper |= is_upper(c), has_lower |= is_lower(c);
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
  return locked(prefix, entry.net, entry.node, OP_RENAME, [&]() -> ActionResult {
    // A rename never replaces: the other file's list of files to send would be lost.
    if (!name_in_any_case(prefix, new_name).empty()) return {failure(OP_RENAME, EEXIST)};
    if (int error = program_disk().rename_noreplace(prefix + entry.file_name, prefix + new_name); error != 0) {
      return {failure(OP_RENAME, error)};
    }
    return {};
  });
}

ActionResult outbound_poll(const std::string& prefix, const FidoAddress& to, int flavour) {
  return locked(prefix, to.net, to.node, OP_FLOW, [&] { return make_flow_file(prefix, to, flavour, nullptr, false); });
}

namespace {

// The request file's part of a command, with what the flow file part did before it.
ActionResult after_flow(const ActionResult& flow, ActionResult request) {
  request.flow_file = flow.flow_file;
  request.flow_created = flow.flow_created;
  return request;
}

}  // namespace

ActionResult outbound_request(const std::string& prefix, const FidoAddress& to, int flavour, const std::string& file) {
  return locked(prefix, to.net, to.node, OP_FLOW, [&] {
    ActionResult flow = make_flow_file(prefix, to, flavour, nullptr, false);
    if (!flow.done()) return flow;
    return after_flow(flow, make_request_file(prefix, to, file));
  });
}

ActionResult outbound_send(const std::string& prefix, const FidoAddress& to, int flavour, const std::string& path,
                           bool delete_after) {
  return locked(prefix, to.net, to.node, OP_FLOW,
                [&] { return make_flow_file(prefix, to, flavour, &path, delete_after); });
}

ActionResult outbound_update(const std::string& prefix, const FidoAddress& to, int flavour, const std::string& path) {
  return locked(prefix, to.net, to.node, OP_FLOW, [&] {
    ActionResult flow;
    if (flavour >= 1 && flavour <= 3) {
      flow = make_flow_file(prefix, to, flavour, nullptr, false);
      if (!flow.done()) return flow;
    }
    return after_flow(flow, make_update_request(prefix, to, path));
  });
}

}  // namespace zant
