/*
 * Turns the bytes of a help file into an index and topic records, and builds such files in memory.
 * A source from open_help_file, or one over memory, goes to load_help_index, which follows the
 * chain of index records; an entry found there then leads read_help_topic to its topic record,
 * whose image unpack_help_topic expands into cells. Readers reach the bytes through read_at, which
 * refuses a range outside the source, and report failure as a KE_ code with 0 for success.
 * write_help_file uses the same field offsets as the readers, so a change to the layout has to be
 * made on both sides.
 */
#include "help/help_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <unordered_set>

#include "base/text.h"
#include "kit/kit.h"
#include "kit/packed_image.h"

namespace zant {

namespace {

// Assembled from single bytes, so neither the alignment of p nor the byte order of the host
// matters: bytes 00 01 give 0x0100.
std::uint16_t word_at(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Each byte is widened to 32 unsigned bits before its shift; as a plain int, a top byte of 0x80 or
// more would be shifted into the sign bit.
std::uint32_t dword_at(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The put_ helpers overwrite bytes in place and never grow the vector, so the caller sizes it
// first. Bits above the low 16 are dropped here.
void put_word(std::vector<std::uint8_t>& out, std::size_t at, unsigned value) {
  out[at] = static_cast<std::uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void put_dword(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Reads the counted name at p (13 bytes). False when the length byte exceeds 12.
bool counted_name(const std::uint8_t* p, std::string* name) {
  if (p[0] > HELP_NAME_MAX) return false;
  name->assign(reinterpret_cast<const char*>(p + 1), p[0]);
  return true;
}

// Cutting the name keeps the length byte within what counted_name accepts. The rest of the 13-byte
// field is not touched and keeps the zeros the buffer was filled with.
void put_counted_name(std::vector<std::uint8_t>& out, std::size_t at, const std::string& name) {
  std::size_t n = std::min(name.size(), HELP_NAME_MAX);
  out[at] = static_cast<std::uint8_t>(n);
  std::memcpy(out.data() + at + 1, name.data(), n);
}

// Owns the descriptor and closes it once, which is why copying is deleted. The size is the one
// measured at opening and is not refreshed.
class FdHelpSource : public HelpFileSource {
 public:
  FdHelpSource(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  ~FdHelpSource() override { ::close(fd_); }
  FdHelpSource(const FdHelpSource&) = delete;
  FdHelpSource& operator=(const FdHelpSource&) = delete;

  std::uint64_t size() const override { return size_; }
  bool read_at(std::uint64_t offset, std::span<std::uint8_t> out) override {
    // Subtracting after the offset check avoids offset + out.size(), which could wrap around for a
    // huge offset and pass.
    if (offset > size_ || out.size() > size_ - offset) return false;
    std::size_t done = 0;
    // pread may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes on
    // from what it has. A return of 0 means the file now ends earlier than size_ says, and counts
    // as failure.
    while (done < out.size()) {
      ssize_t n = ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }

 private:
  int fd_;
  std::uint64_t size_;
};

}  // namespace

bool MemoryHelpSource::read_at(std::uint64_t offset, std::span<std::uint8_t> out) {
  if (offset > bytes_.size() || out.size() > bytes_.size() - offset) return false;
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
  return true;
}

int help_open_error_code(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return KE_HELP_NOT_FOUND;
    case EMFILE:
    case ENFILE:
      return KE_HELP_TOO_MANY_FILES;
    default:
      return KE_HELP_OPEN;
  }
}

// *code is written only on failure; on success the caller's value stays.
std::unique_ptr<HelpFileSource> open_help_file(const std::string& path, int* code) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *code = help_open_error_code(errno);
    return nullptr;
  }
  struct stat st {};
  // Only a regular file can be a help file; a directory or a device is "cannot be opened".
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    *code = KE_HELP_OPEN;
    return nullptr;
  }
  try {
    // From here the source owns fd. If the allocation throws, no FdHelpSource was constructed, so
    // the handler has to close the descriptor itself.
    return std::make_unique<FdHelpSource>(fd, static_cast<std::uint64_t>(st.st_size));
  } catch (const std::bad_alloc&) {
    ::close(fd);
    *code = KE_NO_MEMORY;
    return nullptr;
  }
}

// The map holds positions rather than pointers because entries_ moves its elements when it grows.
// For the same reason the returned pointer is good only until the next add or clear.
const HelpIndexEntry* HelpIndex::find(std::string_view name) const {
  auto it = by_name_.find(std::string(name));
  return it == by_name_.end() ? nullptr : &entries_[it->second];
}

void HelpIndex::add(HelpIndexEntry entry) {
  // A name indexed twice finds its first record, as a search along the chain would.
  by_name_.emplace(entry.name, entries_.size());
  // Has to follow the emplace: the size before this append is the new entry's position, and the
  // name must be copied into the map before the move takes it away.
  entries_.push_back(std::move(entry));
}

void HelpIndex::clear() {
  entries_.clear();
  by_name_.clear();
}

namespace {

// Adds entries as it goes, so a failure midway leaves a partial index; load_help_index clears it.
int load_index(HelpFileSource& file, HelpIndex* index) {
  const std::uint64_t size = file.size();
  std::uint8_t header[HELP_HEADER_SIZE];
  if (!file.read_at(0, header)) return KE_HELP_DAMAGED;
  const std::uint32_t first = dword_at(header + 24);
  const std::uint32_t other = dword_at(header + 28);
  if (first > size || other > size) return KE_HELP_DAMAGED;
  if (first != 0 && first < HELP_HEADER_SIZE) return KE_HELP_DAMAGED;
  if (std::memcmp(header, HELP_SIGNATURE.data(), HELP_SIGNATURE.size()) != 0) return KE_HELP_DAMAGED;
  if (word_at(header + 22) != HELP_FORMAT_VERSION) return KE_HELP_VERSION;

  std::unordered_set<std::uint32_t> visited;
  // In a sound file the records and their texts lie side by side after the header, so
  // together they take no more bytes than the file has. Holding the chain to that keeps a
  // file of overlapping records from filling memory with copies of the same bytes.
  const std::uint64_t room = size - HELP_HEADER_SIZE;
  std::uint64_t used = 0;
  std::uint32_t offset = first;
  // An offset at the very end of the file ends the chain like 0 does: nothing follows.
  while (offset != 0 && offset != size) {
    // Records never overlap the header, and a chain that comes back to a record it has
    // seen would never end.
    if (offset < HELP_HEADER_SIZE || !visited.insert(offset).second) return KE_HELP_DAMAGED;
    std::uint8_t record[HELP_INDEX_RECORD_SIZE];
    HelpIndexEntry entry;
    if (!file.read_at(offset, record) || !counted_name(record + 4, &entry.name)) return KE_HELP_DAMAGED;
    entry.topic_offset = dword_at(record + 18);
    const std::uint16_t text_length = word_at(record + 26);
    // Counted before the text is allocated. In a 1000-byte file room is 968: a record with 468
    // bytes of text takes 500, and a second one like it brings used to 1000 and is refused.
    used += HELP_INDEX_RECORD_SIZE + text_length;
    if (used > room) return KE_HELP_DAMAGED;
    entry.text.resize(text_length);
    if (text_length != 0 &&
        !file.read_at(std::uint64_t{offset} + HELP_INDEX_RECORD_SIZE,
                      {reinterpret_cast<std::uint8_t*>(entry.text.data()), entry.text.size()}))
      return KE_HELP_DAMAGED;
    offset = dword_at(record + 28);
    if (offset > size) return KE_HELP_DAMAGED;
    index->add(std::move(entry));
  }
  return 0;
}

// Everything is gathered in a local topic and moved out at the end, so *topic is unchanged when a
// check or an allocation fails.
int read_topic(HelpFileSource& file, const HelpIndexEntry& entry, HelpTopic* topic) {
  const std::uint64_t size = file.size();
  const std::uint64_t at = entry.topic_offset;
  std::uint8_t h[HELP_TOPIC_HEADER_SIZE];
  if (at < HELP_HEADER_SIZE || !file.read_at(at, h)) return KE_HELP_DAMAGED;
  if (word_at(h) != 0 || word_at(h + 2) != HELP_TOPIC_HEADER_SIZE) return KE_HELP_DAMAGED;
  std::string name;
  // Comparing with the index entry catches an offset that leads to some other topic's record.
  if (!counted_name(h + 4, &name) || name != entry.name) return KE_HELP_DAMAGED;

  // Stored positions count from 1, so a stored 1 becomes 0 and a stored 0 becomes -1. The
  // rectangle check below refuses -1 for top and left; first_row and first_col are not checked
  // here, and the viewer clamps them to the image.
  auto pos = [&](int off) { return static_cast<int>(word_at(h + off)) - 1; };
  HelpTopic t;
  t.top = pos(18);
  t.left = pos(20);
  t.bottom = pos(22);
  t.right = pos(24);
  t.first_row = pos(26);
  t.first_col = pos(28);
  t.text_fg = word_at(h + 30);
  t.text_bg = word_at(h + 32);
  t.border = word_at(h + 34);
  t.border_fg = word_at(h + 36);
  t.border_bg = word_at(h + 38);
  t.title_place = word_at(h + 40);
  t.title_fg = word_at(h + 42);
  t.title_bg = word_at(h + 44);
  t.image_rows = word_at(h + 46);
  t.image_cols = word_at(h + 48);
  // The title length is stored before the data length, but the title bytes come after the image
  // data.
  const std::uint16_t title_length = word_at(h + 58);
  const std::uint16_t data_length = word_at(h + 60);

  // The visible part is a rectangle of the 80x25 screen.
  if (t.top < 0 || t.left < 0 || t.bottom < t.top || t.right < t.left || t.bottom >= SCREEN_ROWS ||
      t.right >= SCREEN_COLS)
    return KE_HELP_DAMAGED;
  // The image becomes one window: at least one cell, fewer than 32768.
  if (t.image_rows == 0 || t.image_cols == 0 ||
      static_cast<long>(t.image_rows) * t.image_cols > HELP_IMAGE_CELL_LIMIT)
    return KE_HELP_DAMAGED;
  const std::uint64_t data_at = at + HELP_TOPIC_HEADER_SIZE;
  // The sum is formed in 64 bits, and data_at is compared with size first so that the subtraction
  // cannot wrap.
  if (data_at > size || std::uint64_t{data_length} + title_length > size - data_at) return KE_HELP_DAMAGED;

  t.name = std::move(name);
  t.image.resize(data_length);
  t.title.resize(title_length);
  if (!file.read_at(data_at, t.image) ||
      !file.read_at(data_at + data_length, {reinterpret_cast<std::uint8_t*>(t.title.data()), t.title.size()}))
    return KE_HELP_DAMAGED;
  // The title is written as a C string into the border; it ends at its first NUL.
  t.title.resize(std::strlen(t.title.c_str()));
  *topic = std::move(t);
  return 0;
}

}  // namespace

int load_help_index(HelpFileSource& file, HelpIndex* index) {
  index->clear();
  try {
    if (int code = load_index(file, index); code != 0) {
      index->clear();
      return code;
    }
    return 0;
  } catch (const std::bad_alloc&) {
    index->clear();
    return KE_NO_MEMORY;
  }
}

int read_help_topic(HelpFileSource& file, const HelpIndexEntry& entry, HelpTopic* topic) {
  try {
    return read_topic(file, entry, topic);
  } catch (const std::bad_alloc&) {
    return KE_NO_MEMORY;
  }
}

std::vector<Cell> unpack_help_topic(const HelpTopic& topic) {
  const long cells = static_cast<long>(topic.image_rows) * topic.image_cols;
  if (topic.image_rows <= 0 || topic.image_cols <= 0 || cells > HELP_IMAGE_CELL_LIMIT) return {};
  std::vector<Cell> image(static_cast<std::size_t>(cells), Cell{' ', topic.text_attr()});
  // Unpacking into a second buffer lets only the filled cells replace the blanks. If the data
  // fills 100 cells of a 2 x 80 image, the last 60 stay blank in the text colour.
  std::vector<Cell> unpacked(image.size());
  std::size_t filled = unpack_image(topic.image, unpacked);
  std::copy_n(unpacked.begin(), std::min(filled, image.size()), image.begin());
  return image;
}

std::string help_topic_key(std::string_view topic) {
  // The cut comes before the trimming, so leading blanks use up part of the 12 characters: a blank
  // followed by ABCDEFGHIJKLM gives ABCDEFGHIJK.
  topic = topic.substr(0, std::min(topic.size(), HELP_NAME_MAX));
  auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
  while (!topic.empty() && is_space(topic.front())) topic.remove_prefix(1);
  while (!topic.empty() && is_space(topic.back())) topic.remove_suffix(1);
  std::string key(topic);
  for (char& c : key)
    c = ascii_upper(c);
  return key;
}

std::vector<std::uint8_t> write_help_file(const std::vector<HelpFileTopic>& topics) {
  // Lengths are stored in one word, so longer texts are cut to 65535 bytes.
  auto text_size = [](const std::string& s) { return std::min<std::size_t>(s.size(), 0xFFFF); };
  std::size_t index_bytes = 0;
  // Topic records start after the whole chain, so its size is needed first: index texts of 10 and
  // 0 bytes put the index records at 32 and 74 and the first topic record at 106.
  for (const auto& t : topics) index_bytes += HELP_INDEX_RECORD_SIZE + text_size(t.index_text);

  std::vector<std::uint8_t> out(HELP_HEADER_SIZE + index_bytes, 0);
  std::memcpy(out.data(), HELP_SIGNATURE.data(), HELP_SIGNATURE.size());
  put_word(out, 22, HELP_FORMAT_VERSION);
  put_dword(out, 24, topics.empty() ? 0 : static_cast<std::uint32_t>(HELP_HEADER_SIZE));

  std::size_t record_at = HELP_HEADER_SIZE;
  std::vector<std::size_t> record_offsets;
  for (const auto& t : topics) {
    record_offsets.push_back(record_at);
    put_counted_name(out, record_at + 4, t.topic.name);
    const std::size_t n = text_size(t.index_text);
    put_word(out, record_at + 26, static_cast<unsigned>(n));
    std::memcpy(out.data() + record_at + HELP_INDEX_RECORD_SIZE, t.index_text.data(), n);
    record_at += HELP_INDEX_RECORD_SIZE + n;
    // The last topic is recognised by its address, not its contents, so a duplicate of it earlier
    // in the list does not end the chain.
    put_dword(out, record_offsets.back() + 28,
              &t == &topics.back() ? 0 : static_cast<std::uint32_t>(record_at));
  }

  for (std::size_t i = 0; i < topics.size(); ++i) {
    const HelpTopic& t = topics[i].topic;
    const std::size_t at = out.size();
    // Fills the offset left at zero in the first pass; the record begins where the buffer ends at
    // this moment, before the resize.
    put_dword(out, record_offsets[i] + 18, static_cast<std::uint32_t>(at));
    const std::size_t d = std::min<std::size_t>(t.image.size(), 0xFFFF);
    const std::size_t n = text_size(t.title);
    out.resize(at + HELP_TOPIC_HEADER_SIZE + d + n, 0);
    put_word(out, at, 0);
    put_word(out, at + 2, HELP_TOPIC_HEADER_SIZE);
    put_counted_name(out, at + 4, t.name);
    // The order is the file's order: the 16 words go to offsets 18 to 48 without a gap. Adding 1
    // undoes what pos in read_topic subtracts.
    const int words[] = {t.top + 1,     t.left + 1,      t.bottom + 1,      t.right + 1,   t.first_row + 1,
                         t.first_col + 1, t.text_fg,     t.text_bg,         t.border,      t.border_fg,
                         t.border_bg,   t.title_place,   t.title_fg,        t.title_bg,    t.image_rows,
                         t.image_cols};
    for (std::size_t w = 0; w < std::size(words); ++w)
      put_word(out, at + 18 + 2 * w, static_cast<unsigned>(words[w]) & 0xFFFF);
    put_word(out, at + 58, static_cast<unsigned>(n));
    put_word(out, at + 60, static_cast<unsigned>(d));
    std::memcpy(out.data() + at + HELP_TOPIC_HEADER_SIZE, t.image.data(), d);
    std::memcpy(out.data() + at + HELP_TOPIC_HEADER_SIZE + d, t.title.data(), n);
  }
  // Written last because it is the finished file's size, the largest value load_index accepts in
  // this field.
  put_dword(out, 28, static_cast<std::uint32_t>(out.size()));
  return out;
}

}  // namespace zant
