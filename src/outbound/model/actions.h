#pragma once
// The outbound commands as the model does them: kill, flavour change, poll, request, send
// and update. The screen (or the command line) asks the questions; these do the work under
// the node's busy lock and say what happened. Nothing here draws or prints.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "outbound/model/outbound.h"

namespace zant {

// Flavour index of choose_flavour: 0 Normal, 1 Crash, 2 Direct, 3 Hold; the flow file's
// extension letter.
inline constexpr char FLAVOUR_LETTERS[] = "FCDH";

// What a command did: message is what to tell the user, empty when everything was done.
// The rest says what was written, for a caller that reports it (the command line): the
// names on disk of the flow and request files touched (without the directory), whether
// the flow file was made new, and the line appended (to the request file when there is
// one, else to the flow file).
struct ActionResult {
  ActionResult() = default;
  ActionResult(std::string text) : message(std::move(text)) {}  // NOLINT(google-explicit-constructor)
  std::string message;
  bool busy = false;  // the node's .bsy lock was held by someone else: nothing was changed
  // Kill: the file is not what the list showed (its size or time differ); nothing was
  // deleted, and the list is to be read again.
  bool changed = false;
  std::string flow_file;
  bool flow_created = false;
  std::string request_file;
  std::string line;
  // Send, request, update: the flow or request file that already lists what was to be
  // added (nothing was added; line says what); empty otherwise.
  std::string queued_in;
  // The folder (a prefix ending in "/") of the files named above when it is not the
  // outbound itself (another zone's, a point's); empty otherwise.
  std::string folder;
  bool done() const { return message.empty(); }
};

// The texts the commands show.
inline constexpr const char* MSG_BAD_ADDRESS = "Address must be net/node, for example 250/1";
inline constexpr const char* MSG_NO_HOLD = "No outbound directory (Hold) is set";
inline constexpr const char* MSG_REQUEST_FILE =
    "can't change a request file. Create or change an associated flow file";
inline constexpr const char* MSG_ARCMAIL = "This is an ARCMAIL packet. Create or change an associated flow file";
inline constexpr const char* OP_DELETE = "File Delete failed: ";
inline constexpr const char* OP_FLOW = "Flow file failed: ";
inline constexpr const char* OP_SEND = "File to send: ";
inline constexpr const char* OP_REQUEST = "Request failed: ";
inline constexpr const char* OP_UPDATE = "File to update: ";
inline constexpr const char* OP_RENAME = "rename failed";

// "Node 250/1 is busy (00fa0001.bsy, 5 minutes old, process 1234); nothing was changed."
// age in seconds (below 0: unknown); pid "" when the lock holds none.
std::string busy_message(int net, int node, const std::string& lock_file, std::int64_t age, const std::string& pid);
// The same for a node named as the list shows it ("1:100/1.7").
std::string busy_message(const std::string& who, const std::string& lock_file, std::int64_t age, const std::string& pid);
// "Lock 00fa0001.bsy not removed: Permission denied": the node's lock stayed after a
// command (what the command itself did is said before it).
std::string lock_left_message(const std::string& lock_file, int error);

// A destination as typed: [zone:]net/node[.point][@domain]. fault says what is refused
// and why (empty when the address can be used): a domain of another form than letters,
// digits and "-", zone 0, a zone when the own address has none to tell the own zone's
// folder by, 0/0, and an address of another domain than the first Address line's (a typed
// one, or that of the only Address line of its zone; when the first line names none, a
// domain that only other zones' lines name): that network's mail lies in an outbound of
// its own. Not refused here, but said (the screen asks, a script refuses): own,
// this node's own address (zone, net, node and point all the same), and unlisted_zone, a
// zone that no Address line lists.
struct DestinationCheck {
  std::optional<FidoAddress> address;  // set when fault is empty
  std::string fault;
  bool own = false;
  bool unlisted_zone = false;
};
DestinationCheck check_destination(std::string_view answer, const OutboundSettings& settings);
// The same with the own address as the only Address line.
DestinationCheck check_destination(std::string_view answer, const OwnAddress& own);

// The file names of a node, eight lower-case hex digits of net and node (low 16 bits).
std::string node_base_name(int net, int node);

// Kill: deletes the record's file, unless it is no longer what the record says (size and
// modification time): then nothing is deleted and the result says changed.
ActionResult kill_outbound_file(const std::string& prefix, const OutboundEntry& entry);
// C, D, H or N: renames the record's file to the new flavour, never over another file.
ActionResult change_flavour(const std::string& prefix, const OutboundEntry& entry, char command);
// The new name change_flavour gives, or "" when the file cannot change (a request file, a
// bundle); the refusal message then goes to *refusal.
std::string flavoured_name(const std::string& name, char command, const char** refusal);

// The folder of a listed line's file (a prefix ending in "/"): the outbound's own for its
// own lines, else the zone's or point's folder it was found in.
inline const std::string& entry_directory(const std::string& prefix, const OutboundEntry& entry) {
  return entry.folder.empty() ? prefix : entry.folder;
}

// Every command below adds work for a node under its lock, and leaves nothing behind when
// it fails: a flow or request file it made is removed again, one that was there is cut
// back to its old length. The node's files go where the mailer looks for them: another
// zone's (than own_zone; 0, not known: every node is taken as the own zone's) in the
// zone's folder beside the outbound, a point's in its boss's point folder; such a folder
// is made when missing (and removed again when the command fails). A symbolic link or anything but a regular file in place of a
// flow, request or lock file is refused, never followed or written to.

// Poll: the node's flow file of that flavour is created (or left as it is).
ActionResult outbound_poll(const std::string& prefix, const FidoAddress& to, int flavour, int own_zone = 0);
// Request: the flow file (so the node is called), then the name appended to the request
// file, unless the request file lists it already (queued_in says so).
ActionResult outbound_request(const std::string& prefix, const FidoAddress& to, int flavour,
                              const std::string& file, int own_zone = 0);
// Send: the path (a full one, beginning with "/") appended to the flow file ("^" first
// when the mailer is to delete it after sending). Only a regular file is sent; a path that
// a flow file of the node (any flavour) already lists adds nothing (queued_in says where).
ActionResult outbound_send(const std::string& prefix, const FidoAddress& to, int flavour,
                           const std::string& path, bool delete_after, int own_zone = 0);
// Update: a Crash, Direct or Hold flow file, then the update request line for the path
// (not twice, as for a request).
ActionResult outbound_update(const std::string& prefix, const FidoAddress& to, int flavour,
                             const std::string& path, int own_zone = 0);

// Why a file cannot be sent ("File to send: Is a directory"), or "" when it can: asked
// before anything else of a send.
std::string file_to_send_fault(const std::string& path);
// The update request line for a local file: its name, a blank and its modification time in
// seconds since 1970; error gets the errno when the file's status cannot be had (EISDIR,
// EINVAL for anything but a regular file).
std::string update_request_line(const std::string& path, int* error);

// Appends line to the file at path in place, creating it when missing: a last line not
// ended by a LF is ended first (a lone CR at the end gets its LF); the line ends as the
// file's lines do (CR LF unless they end in LF alone). Any failure cuts the file back to
// its old length, or removes it when this call made it. 0 or the errno of the failure.
int append_line(const std::string& path, const std::string& line);

// The node's busy lock, NNNNnnnn.bsy beside its files. acquire fails when the mailer (or
// another zant) holds it; the lock goes on every way out, a fatal signal included.
class NodeLock {
 public:
  NodeLock() = default;
  ~NodeLock() { (void)release(); }
  NodeLock(const NodeLock&) = delete;
  NodeLock& operator=(const NodeLock&) = delete;
  // 0 when locked; EBUSY when a .bsy of the node exists in any case; another errno when it
  // cannot be made, or was made but its process id could not be written: such a lock is
  // still held, for release() to remove.
  int acquire(const std::string& prefix, int net, int node);
  // The same with the outbound's names as a listing just made shows them (no listing of
  // its own).
  int acquire(const std::string& prefix, int net, int node, const std::vector<DiskDirEntry>& names);
  // The lock of the node whose files are named base (a point's in its point folder).
  int acquire_named(const std::string& prefix, const std::string& base, const std::vector<DiskDirEntry>& names);
  // Removes the lock: 0, or the errno of a removal that failed (the .bsy is then still
  // there, and the node stays busy for the mailer until someone removes it). Either way
  // the lock is no longer this one's, so a later exit never removes a .bsy of that name
  // that the mailer may have made meanwhile.
  [[nodiscard]] int release();
  // The lock's file name without the directory (empty when nothing is held).
  std::string file_name() const;

 private:
  std::string path_;
  int slot_ = -1;
};

}  // namespace zant
