/*
 * Keeps the player's values in memory and mirrors them, each sealed with a key kept in its own
 * file, into an SQLite database. Open lets Database::Start check, replace or refuse what is on
 * disk and copies the rows into slots_; from then on the getters read slots_ alone. Changes mark a
 * slot dirty, pending_ counts the dirty slots, and Save writes them in one transaction. A damaged
 * database is salvaged row by row, set aside and replaced by a fresh one, whose first Save writes
 * the recovered values.
 */
#include "engine/prefs/PrefStore.h"

#include "engine/core/Log.h"
#include "engine/time/DateTime.h"

#include <fmt/format.h>
#include <sodium.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mimbelu {
namespace fs = std::filesystem;

namespace {

// Stored in SQLite's user_version by CreateSchema. A higher number on disk is refused as Newer and
// left alone, while a lower one is treated as damage unless the file has no tables at all.
constexpr int kSchemaVersion = 1;
constexpr int kWalFrames = 64;  // the write-ahead log's size, in pages
constexpr size_t kKeyBytes = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// Sealed into the meta table when a store is created and opened again by CheckKey, which shows
// whether the key file fits before a row is read. Changing this text or the next one makes
// existing stores look as if they belonged to another key.
constexpr std::string_view kKeyCheckPlain = "mimbelu-prefs";
constexpr std::string_view kKeyCheckAd = "keycheck";

using Key = std::array<unsigned char, kKeyBytes>;
using Bytes = std::vector<unsigned char>;

// ---- value encoding --------------------------------------------------------------------------

Bytes EncodeU32(uint32_t v) {
  // The shifts fix the order as lowest byte first whatever the machine uses: 258 becomes 02 01 00
  // 00.
  return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v >> 16),
          static_cast<unsigned char>(v >> 24)};
}

// Needs at least four bytes; Decode checks the length before calling.
uint32_t DecodeU32(const Bytes& b) {
  return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

Bytes Encode(const PrefValue& value) {
  switch (TypeOf(value)) {
    // The cast to unsigned keeps the bits, so -1 is stored as FF FF FF FF and Decode's cast turns
    // it back.
    case PrefType::Int: return EncodeU32(static_cast<uint32_t>(std::get<int32_t>(value)));
    // The float's bit pattern is stored, so the value returns exactly, with no rounding through
    // text.
    case PrefType::Float: return EncodeU32(std::bit_cast<uint32_t>(std::get<float>(value)));
    case PrefType::Bool: return {static_cast<unsigned char>(std::get<bool>(value) ? 1 : 0)};
    case PrefType::String: {
      const std::string& s = std::get<std::string>(value);
      return Bytes(s.begin(), s.end());
    }
  }
  return {};
}

// The inverse of Encode, strict about length: an int of 3 bytes or a bool byte of 2 gives nullopt.
// A string may have any length, zero included, and its bytes are not checked as UTF-8.
std::optional<PrefValue> Decode(PrefType type, const Bytes& b) {
  switch (type) {
    case PrefType::Int:
      if (b.size() != 4) return std::nullopt;
      return PrefValue(static_cast<int32_t>(DecodeU32(b)));
    case PrefType::Float:
      if (b.size() != 4) return std::nullopt;
      return PrefValue(std::bit_cast<float>(DecodeU32(b)));
    case PrefType::Bool:
      if (b.size() != 1 || b[0] > 1) return std::nullopt;
      return PrefValue(b[0] == 1);
    case PrefType::String: return PrefValue(std::string(b.begin(), b.end()));
  }
  return std::nullopt;
}

// Must be asked before a stored number is cast to PrefType.
bool IsKnownType(int64_t t) { return t >= 1 && t <= 4; }

// The associated data ties a sealed value to its key and type: moved or retyped, it won't open.
Bytes AssociatedData(std::string_view key, PrefType type) {
  Bytes ad;
  ad.reserve(key.size() + 1);
  // The type takes exactly one byte at the front, so no separator is needed: two different pairs
  // of type and key cannot give the same bytes.
  ad.push_back(static_cast<unsigned char>(type));
  ad.insert(ad.end(), key.begin(), key.end());
  return ad;
}

// The nonce is not secret but is needed again to open the cipher text, so the two are stored side
// by side and must be replaced together.
struct Sealed {
  std::array<unsigned char, kNonceBytes> nonce;
  Bytes cipher;
};

Sealed Seal(const Key& key, const Bytes& plain, const Bytes& ad) {
  Sealed s;
  // A new random nonce for each seal. Using one twice under the same key would break the cipher's
  // secrecy, and at 24 bytes a random one practically does not repeat.
  randombytes_buf(s.nonce.data(), s.nonce.size());
  // The cipher text is as long as the plain text plus the 16-byte tag, so an int takes 20 bytes
  // and an empty string 16.
  s.cipher.resize(plain.size() + kTagBytes);
  unsigned long long len = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(s.cipher.data(), &len, plain.data(), plain.size(), ad.data(), ad.size(),
                                             nullptr, s.nonce.data(), key.data());
  s.cipher.resize(len);
  return s;
}

std::optional<Bytes> Unseal(const Key& key, const void* nonce, size_t nonceSize, const void* cipher, size_t cipherSize,
                          const Bytes& ad) {
  // Tested before the subtraction below, which would wrap round to a huge size for a text shorter
  // than the tag. A NULL column, which has size 0, is turned away here too.
  if (nonceSize != kNonceBytes || cipherSize < kTagBytes) return std::nullopt;
  Bytes plain(cipherSize - kTagBytes);
  unsigned long long len = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), &len, nullptr,
                                                 static_cast<const unsigned char*>(cipher), cipherSize, ad.data(),
                                                 ad.size(), static_cast<const unsigned char*>(nonce),
                                                 key.data()) != 0)
    return std::nullopt;
  plain.resize(len);
  return plain;
}

// ---- files -----------------------------------------------------------------------------------
// Every file of the store is opened relative to the data directory's descriptor and never
// through a symbolic link: the directory's real path is resolved once, when the store opens.

constexpr const char* kDbName = "prefs.sqlite";
constexpr const char* kKeyName = "prefs.key";

// Owns one file descriptor and closes it on destruction; -1 means it holds none. Copying is
// disabled because two owners would close the same number twice, and the second close could hit a
// file opened since.
class UniqueFd {
public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  ~UniqueFd() { reset(); }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  int get() const { return fd_; }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

private:
  int fd_;
};

std::string Errno(int e) { return std::strerror(e); }

// Keeps the permission bits and drops the file type: a regular file's 0100644 prints as 0644.
std::string ModeText(mode_t mode) { return fmt::format("{:04o}", static_cast<unsigned>(mode & 07777)); }

// lstat of a name in the directory; nullopt when it does not exist (errno kept for the caller).
std::optional<struct stat> StatAt(int dirFd, const char* name) {
  struct stat st{};
  if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  return st;
}

// Asks for the effective user, the one the later opens run as; plain access would ask for the real
// user. A name that does not exist counts as not writable.
bool WritableAt(int dirFd, const char* name) { return ::faccessat(dirFd, name, W_OK, AT_EACCESS) == 0; }

// The state decides what Start may do: Missing and Damaged allow a new key to be made, while
// Unreadable stops it, as the right key may still be there.
enum class KeyFile { Ok, Missing, Damaged, Unreadable };

// Damaged: a regular file we could read that cannot be a key. Unreadable: anything else that is
// there (no permission, a directory, a link, an I/O error): not ours to replace.
KeyFile ReadKey(int dirFd, Key& key, std::string& why) {
  const auto st = StatAt(dirFd, kKeyName);
  if (!st) {
    // Only a name that does not exist counts as missing. Any other failure could hide a good key,
    // and treating it as missing would lead Start to make a new one.
    if (errno == ENOENT) return KeyFile::Missing;
    why = Errno(errno);
    return KeyFile::Unreadable;
  }
  if (S_ISLNK(st->st_mode)) {
    why = "it is a symbolic link";
    return KeyFile::Unreadable;
  }
  if (!S_ISREG(st->st_mode)) {
    why = S_ISDIR(st->st_mode) ? "it is a directory" : "it is not a regular file";
    return KeyFile::Unreadable;
  }
  // The name may have changed since it was looked at: O_NOFOLLOW refuses a link put there
  // meanwhile, and O_NONBLOCK keeps the open from hanging on a pipe. The fstat below then judges
  // the file that was really opened.
  const UniqueFd fd(::openat(dirFd, kKeyName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    why = Errno(errno);
    return KeyFile::Unreadable;
  }
  struct stat now{};
  if (::fstat(fd.get(), &now) != 0 || !S_ISREG(now.st_mode)) {
    why = "it changed while being opened";
    return KeyFile::Unreadable;
  }
  // A key is exactly 32 raw bytes; 31 or 33 mean damage, and nothing is read.
  if (now.st_size != static_cast<off_t>(kKeyBytes)) return KeyFile::Damaged;
  const ssize_t n = ::read(fd.get(), key.data(), key.size());
  if (n < 0) {
    why = Errno(errno);
    return KeyFile::Unreadable;
  }
  if (n != static_cast<ssize_t>(key.size())) return KeyFile::Damaged;
  // 077 picks the bits of group and others: 0640 leaves 040 and is tightened, 0600 leaves 0.
  // Failing to tighten is only a warning, and the key is used all the same.
  if ((now.st_mode & 077) != 0) {
    if (::fchmod(fd.get(), 0600) == 0)
      Log::Warning(fmt::format("prefs: key file {} was open to other users (mode {}); set to 0600", kKeyName,
                               ModeText(now.st_mode)));
    else
      Log::Warning(fmt::format("prefs: key file {} is open to other users (mode {}) and cannot be tightened: {}",
                               kKeyName, ModeText(now.st_mode), Errno(errno)));
  }
  return KeyFile::Ok;
}

// Makes a new key and puts it on disk through a temporary file and a rename, so the real name
// holds either a whole key or what it held before. The key array is filled even when writing
// fails.
bool WriteKey(int dirFd, Key& key, std::string& why) {
  randombytes_buf(key.data(), key.size());
  const std::string tmp = std::string(kKeyName) + ".tmp";
  ::unlinkat(dirFd, tmp.c_str(), 0);  // a leftover of an interrupted write, never a key in use
  // O_EXCL insists on a new file, so the key cannot end up in one that already exists with its own
  // owner and mode.
  const int fd = ::openat(dirFd, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = Errno(errno);
    return false;
  }
  // The mode is set again because the umask may have altered the one given to openat. The sync
  // must come before the rename, or a power cut could leave the final name on a file whose bytes
  // were not yet written.
  bool ok = ::fchmod(fd, 0600) == 0 && ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) &&
            ::fsync(fd) == 0;
  if (!ok) why = Errno(errno);
  // close stands first so that it runs even when ok is already false; the other way round the
  // descriptor would leak.
  ok = ::close(fd) == 0 && ok;
  // The rename swaps the name in one step. The sync of the directory further down makes the new
  // name itself last through a power cut.
  if (ok && ::renameat(dirFd, tmp.c_str(), dirFd, kKeyName) != 0) {
    why = Errno(errno);
    ok = false;
  }
  if (!ok) {
    ::unlinkat(dirFd, tmp.c_str(), 0);
    return false;
  }
  ::fsync(dirFd);
  return true;
}

// UTC, in fixed widths from year to second, so names that carry it sort by age.
std::string Timestamp() {
  const DateTime now = DateTime::UtcNow();
  return fmt::format("{:04d}{:02d}{:02d}T{:02d}{:02d}{:02d}Z", now.Year(), now.Month(), now.Day(), now.Hour(),
                     now.Minute(), now.Second());
}

// Renames `name` (and the write-ahead log beside it) to a free "<name>.damaged-<time>". Never
// deletes anything but an empty log and SQLite's shared-memory index, which hold no data: on
// failure the files are left (or put back) as they were and the reason is in `why`.
std::optional<std::string> MoveAside(int dirFd, const std::string& name, std::string& why) {
  std::string target = name + ".damaged-" + Timestamp();
  // renameat silently replaces an existing target, so both the name and its log's name must be
  // free. A second move within the same second gets the ending "-2", a third "-3".
  for (int n = 2; StatAt(dirFd, target.c_str()) || StatAt(dirFd, (target + "-wal").c_str()); ++n)
    target = name + ".damaged-" + Timestamp() + "-" + std::to_string(n);
  const std::string wal = name + "-wal";
  const auto walStat = StatAt(dirFd, wal.c_str());
  if (walStat && walStat->st_size == 0) ::unlinkat(dirFd, wal.c_str(), 0);  // holds nothing
  const bool hasWal = walStat && walStat->st_size > 0;
  // The log first: left beside a fresh store it would be replayed into it.
  if (hasWal && ::renameat(dirFd, wal.c_str(), dirFd, (target + "-wal").c_str()) != 0) {
    why = Errno(errno);
    return std::nullopt;
  }
  if (::renameat(dirFd, name.c_str(), dirFd, target.c_str()) != 0) {
    why = Errno(errno);
    // Takes back the move of the log, as a database parted from its log would lose the
    // transactions that are still only there.
    if (hasWal) ::renameat(dirFd, (target + "-wal").c_str(), dirFd, wal.c_str());
    return std::nullopt;
  }
  ::unlinkat(dirFd, (name + "-shm").c_str(), 0);
  ::fsync(dirFd);
  return target;
}

// Extended SQLite codes keep the primary code in their low byte: 267 & 0xff is 11, which is
// SQLITE_CORRUPT. Error uses this to tell a damaged store from one that merely could not be
// reached.
bool IsDamageCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// "file:" URI of a path, for opening read-only (every byte outside the safe set escaped).
std::string FileUri(const fs::path& path, const char* query) {
  std::string uri = "file:";
  for (const unsigned char c : path.string()) {
    // A space becomes %20. A raw '?' or '#' would end the path part of the URI, and a raw '%'
    // would be read as an escape.
    if (std::isalnum(c) || std::strchr("/._-~", c)) uri += static_cast<char>(c);
    else uri += fmt::format("%{:02X}", c);
  }
  return uri + "?" + query;
}

// ---- salvage ---------------------------------------------------------------------------------
// A damaged store is read page by page, as SQLite lays out its b-tree pages: every cell of a
// WITHOUT ROWID table (an index b-tree) carries a whole row, interior cells included, so a row
// survives whatever happened to the pages around it. Only rows whose seal opens are kept.

struct RawRow {
  std::string key;
  int64_t type = 0;
  Bytes nonce, value;
};

uint32_t Be16(const unsigned char* p) { return uint32_t{p[0]} << 8 | p[1]; }

// Reads SQLite's variable-length integer and moves p past it: seven bits a byte, high bit set
// while more follow, and a ninth byte that counts with all eight. 81 00 gives 1, then 1 << 7 | 0 =
// 128. False when the bytes run out first.
bool Varint(const unsigned char*& p, const unsigned char* end, uint64_t& v) {
  v = 0;
  for (int i = 0; i < 9; ++i) {
    if (p >= end) return false;
    const unsigned char b = *p++;
    if (i == 8) {
      v = v << 8 | b;
      return true;
    }
    v = v << 7 | (b & 0x7f);
    if (!(b & 0x80)) return true;
  }
  return true;
}

// A record of exactly (text, integer, blob, blob): a row of the prefs table.
std::optional<RawRow> ParseRecord(const unsigned char* p, const unsigned char* end) {
  const unsigned char* const start = p;
  uint64_t headerSize = 0;
  // The header's size includes the bytes of the size itself, so it is measured from start and not
  // from where p now stands.
  if (!Varint(p, end, headerSize) || headerSize > static_cast<uint64_t>(end - start)) return std::nullopt;
  const unsigned char* const headerEnd = start + headerSize;
  uint64_t types[4];
  for (uint64_t& t : types)
    if (p >= headerEnd || !Varint(p, headerEnd, t)) return std::nullopt;
  // Four column types must fill the header exactly; a record with more columns, such as one of
  // another table, is turned away here.
  if (p != headerEnd) return std::nullopt;
  // A blob of n bytes has type 12 + 2n and a text 13 + 2n. Integer division serves both: a
  // five-letter key has type 23 and (23 - 12) / 2 = 5, a 24-byte nonce has type 60 and gives 24.
  const auto bytes = [](uint64_t t) -> uint64_t { return t >= 12 ? (t - 12) / 2 : 0; };
  // Indexed by the types 0 to 6. Note the jump: type 5 takes 6 bytes and type 6 takes 8.
  static constexpr uint64_t kIntBytes[] = {0, 1, 2, 3, 4, 6, 8};
  // Odd types from 13 are texts and even ones from 12 are blobs, so this demands a text key and
  // blobs for nonce and value.
  if (types[0] < 13 || types[0] % 2 == 0 || types[2] < 12 || types[2] % 2 || types[3] < 12 || types[3] % 2)
    return std::nullopt;
  // 7 is a floating-point number, which the type column does not hold. 0 is NULL; it passes here
  // as type 0 and is refused later by IsKnownType.
  if (!(types[1] <= 6 || types[1] == 8 || types[1] == 9)) return std::nullopt;
  const uint64_t intBytes = types[1] <= 6 ? kIntBytes[types[1]] : 0;
  const uint64_t body = bytes(types[0]) + intBytes + bytes(types[2]) + bytes(types[3]);
  if (body > static_cast<uint64_t>(end - headerEnd)) return std::nullopt;
  RawRow row;
  const unsigned char* q = headerEnd;
  row.key.assign(reinterpret_cast<const char*>(q), bytes(types[0]));
  q += bytes(types[0]);
  if (types[1] == 8 || types[1] == 9) {
    // Types 8 and 9 stand for the constants 0 and 1 and take no bytes in the body.
    row.type = static_cast<int64_t>(types[1] - 8);
  } else if (intBytes > 0) {
    // Starting from all ones carries the sign into the bytes not stored: a single FF becomes -1, a
    // single 03 stays 3.
    uint64_t v = (q[0] & 0x80) ? ~uint64_t{0} : 0;  // big-endian two's complement
    for (uint64_t i = 0; i < intBytes; ++i) v = v << 8 | q[i];
    row.type = static_cast<int64_t>(v);
  }
  q += intBytes;
  row.nonce.assign(q, q + bytes(types[2]));
  q += bytes(types[2]);
  row.value.assign(q, q + bytes(types[3]));
  return row;
}

// Collects the rows of one page by following its array of cell offsets. A cell that makes no sense
// is skipped and the rest are still tried. headerAt is where the b-tree header begins, which is
// not 0 on the first page.
void ParsePage(const unsigned char* page, size_t pageSize, size_t headerAt, std::vector<RawRow>& out) {
  const unsigned char* const end = page + pageSize;
  const unsigned char kind = page[headerAt];
  if (kind != 0x02 && kind != 0x0A) return;  // interior and leaf pages of an index b-tree
  // An interior page has four more header bytes, the number of its rightmost child.
  const size_t headerBytes = kind == 0x02 ? 12 : 8;
  const uint32_t cells = Be16(page + headerAt + 3);
  const unsigned char* const pointers = page + headerAt + headerBytes;
  // A damaged cell count could put the end of the offset array beyond the page.
  if (pointers + 2 * size_t{cells} > end) return;
  // Larger payloads spill onto overflow pages; the store's values are far below this.
  const uint64_t maxLocal = (pageSize - 12) * 64 / 255 - 23;
  for (uint32_t i = 0; i < cells; ++i) {
    const uint32_t offset = Be16(pointers + 2 * i);
    // No cell can start inside the header or past the page, so such an offset is damage.
    if (offset < headerAt + headerBytes || offset >= pageSize) continue;
    // On interior pages a cell starts with the 4-byte number of its left child, ahead of the
    // payload size.
    const unsigned char* p = page + offset + (kind == 0x02 ? 4 : 0);
    uint64_t payload = 0;
    // For 4096-byte pages the limit is 4084 * 64 / 255 - 23 = 1002 bytes. A longer payload lies
    // partly on other pages, so it is passed over here.
    if (!Varint(p, end, payload) || payload > maxLocal || payload > static_cast<uint64_t>(end - p)) continue;
    if (auto row = ParseRecord(p, p + payload)) out.push_back(std::move(*row));
  }
}

uint32_t Be32(const unsigned char* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]; }

// Gives the whole file or nothing: a short read, a link, anything but a regular file, or more than
// 256 MiB yields nullopt. An empty file is a valid, empty result.
std::optional<Bytes> ReadWhole(int dirFd, const std::string& name) {
  const UniqueFd fd(::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st{};
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > (off_t{256} << 20))
    return std::nullopt;
  Bytes bytes(static_cast<size_t>(st.st_size));
  if (::pread(fd.get(), bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) return std::nullopt;
  return bytes;
}

// The write-ahead log's committed pages, newest version of each: page number -> offset of its
// data in `wal`. Frames count only up to the last commit of an unbroken checksum chain, as SQLite
// itself recovers them.
std::map<uint32_t, size_t> CommittedWalPages(const Bytes& wal, size_t& pageSize) {
  // Frames wait in pending until their commit frame is met and then move to pages. Those of a
  // transaction that was cut short stay behind and are dropped.
  std::map<uint32_t, size_t> pages, pending;
  if (wal.size() < 32) return pages;
  const uint32_t magic = Be32(wal.data());
  if (magic != 0x377f0682 && magic != 0x377f0683) return pages;
  // The two magic numbers differ in their lowest bit, which tells the byte order of the checksum's
  // words. The header fields are big-endian either way.
  const bool bigEndian = magic & 1;
  // Handed back to the caller, so an intact log supplies the page size even when the database's
  // own header is lost.
  pageSize = Be32(wal.data() + 8);
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return pages;
  uint32_t s0 = 0, s1 = 0;
  // The sums run on from one call to the next, so a frame's checksum covers the log header and all
  // frames before it. One bad frame therefore ends the chain, and the order of the calls matters.
  const auto sum = [&](const unsigned char* p, size_t n) {
    for (size_t i = 0; i + 8 <= n; i += 8) {
      const uint32_t a = bigEndian ? Be32(p + i) : uint32_t{p[i]} | uint32_t{p[i + 1]} << 8 | uint32_t{p[i + 2]} << 16 |
                                                       uint32_t{p[i + 3]} << 24;
      const uint32_t b = bigEndian ? Be32(p + i + 4) : uint32_t{p[i + 4]} | uint32_t{p[i + 5]} << 8 |
                                                           uint32_t{p[i + 6]} << 16 | uint32_t{p[i + 7]} << 24;
      s0 += a + s1;
      s1 += b + s0;
    }
  };
  // The first 24 bytes of the 32-byte header are summed and the last 8 hold the expected result.
  sum(wal.data(), 24);
  if (s0 != Be32(wal.data() + 24) || s1 != Be32(wal.data() + 28)) return pages;
  // A frame is a 24-byte header and one page. The condition leaves out a last frame that was cut
  // off.
  for (size_t at = 32; at + 24 + pageSize <= wal.size(); at += 24 + pageSize) {
    const unsigned char* frame = wal.data() + at;
    // The log is reused from its start with new salts, so frames left from an earlier round are
    // recognised by theirs.
    if (Be32(frame + 8) != Be32(wal.data() + 16) || Be32(frame + 12) != Be32(wal.data() + 20)) break;  // old salt
    // Only the page number and the commit field are summed from the frame's header; the salts and
    // the checksum itself are left out.
    sum(frame, 8);
    sum(frame + 24, pageSize);
    if (s0 != Be32(frame + 16) || s1 != Be32(frame + 20)) break;
    // A page logged again replaces its earlier entry, so the newest version counts.
    pending[Be32(frame)] = at + 24;
    if (Be32(frame + 4) != 0) {  // a commit: everything up to here is in the database
      for (const auto& [page, offset] : pending) pages[page] = offset;
      pending.clear();
    }
  }
  return pages;
}

// Every row-shaped cell of the database, page by page, each page as the write-ahead log left it.
std::vector<RawRow> ScanPages(int dirFd) {
  std::vector<RawRow> rows;
  const auto file = ReadWhole(dirFd, kDbName);
  const auto wal = ReadWhole(dirFd, std::string(kDbName) + "-wal");
  size_t pageSize = file && file->size() >= 100 ? Be16(file->data() + 16) : 0;
  // 65536 does not fit the two-byte field, and SQLite writes 1 for it.
  if (pageSize == 1) pageSize = 65536;
  const auto walPages = wal ? CommittedWalPages(*wal, pageSize) : std::map<uint32_t, size_t>{};
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) pageSize = 4096;  // header lost
  const size_t filePages = file ? file->size() / pageSize : 0;
  // The log may hold pages the file has not grown to yet: with 3 pages in the file and page 5 in
  // the log, the scan runs to 5 and skips page 4, which neither holds.
  const size_t lastPage = std::max(filePages, walPages.empty() ? size_t{0} : size_t{walPages.rbegin()->first});
  for (size_t page = 1; page <= lastPage; ++page) {
    const unsigned char* data = nullptr;
    if (const auto it = walPages.find(static_cast<uint32_t>(page)); it != walPages.end()) data = wal->data() + it->second;
    else if (page <= filePages) data = file->data() + (page - 1) * pageSize;
    // The first page starts with the 100-byte file header, so its b-tree header comes after that.
    // Cell offsets still count from the page's start.
    if (data) ParsePage(data, pageSize, page == 1 ? 100 : 0, rows);
  }
  return rows;
}

}  // namespace

// ---- the database ----------------------------------------------------------------------------

class PrefStore::Database {
public:
  // A value whose seal has opened and which decoded as its type.
  struct Row {
    std::string key;
    PrefValue value;
  };
  // Start acts on these: Damaged is salvaged and replaced, KeyMismatch is replaced without
  // salvage, while Newer and Failed leave the files alone and make opening fail.
  enum class Status { Ok, Damaged, KeyMismatch, Newer, Failed };
  struct Result {
    Status status;
    std::string detail;
  };
  // What Start found: the rows to load, whether they were saved from a damaged store (and must
  // be written to the fresh one), and why the store cannot be used.
  struct Started {
    bool ok = false;
    std::vector<Row> rows;
    bool salvaged = false;
    std::string error;
  };

  // Takes over dirFd, the data directory opened at its real path.
  Database(fs::path dir, int dirFd, PrefDurability durability)
      : dir_(std::move(dir)), dbPath_(dir_ / kDbName), dirFd_(dirFd), durability_(durability) {}
  // The connection closes before the members go, so the directory's descriptor outlives it.
  // sodium_memzero wipes the key in a way the compiler may not drop, unlike a plain memset before
  // the end of an object's life.
  ~Database() {
    CloseDb();
    sodium_memzero(key_.data(), key_.size());
  }

  // Settles the state on disk in a fixed order: the kinds of the files, the key, then the
  // database, with at most one replacement. Files are moved aside and not deleted, and when a step
  // cannot be done the rest is left and the reason returned in error.
  Started Start() {
    Started out;
    TightenDirectory();
    // SQLite opens the log and the shared-memory file by name on its own, so they are checked
    // along with the database before it gets to see them.
    for (const std::string& name : {std::string(kDbName), std::string(kDbName) + "-wal", std::string(kDbName) + "-shm"})
      if (const auto st = StatAt(dirFd_.get(), name.c_str()); st && !S_ISREG(st->st_mode)) {
        out.error = fmt::format("{} is {}; the store will not use it", (dir_ / name).string(),
                                S_ISLNK(st->st_mode) ? "a symbolic link" : "not a regular file");
        return out;
      }
    const auto dbStat = StatAt(dirFd_.get(), kDbName);
    // A writable file is not enough: SQLite creates its log and index beside it, so the folder
    // must be writable too.
    readOnly_ = !WritableAt(dirFd_.get(), ".") || (dbStat && !WritableAt(dirFd_.get(), kDbName));

    std::string why;
    const KeyFile keyState = ReadKey(dirFd_.get(), key_, why);
    const fs::path keyPath = dir_ / kKeyName;
    if (keyState == KeyFile::Unreadable) {
      out.error = fmt::format("cannot read the key file {} ({}); the saved game was left as it is", keyPath.string(), why);
      return out;
    }
    bool freshKey = false;
    if (keyState != KeyFile::Ok) {
      const char* what = keyState == KeyFile::Missing ? "missing" : "damaged";
      // Without its key the database cannot be read, and it must be gone before a new key is made,
      // as CheckKey would find that the two do not fit. Moved aside, it can still be opened should
      // the old key turn up.
      if (dbStat) {
        const auto aside = MoveAside(dirFd_.get(), kDbName, why);
        if (!aside) {
          out.error = fmt::format("key file {} is {}, so {} cannot be opened, and it cannot be moved aside ({}); "
                                  "it was left as it is",
                                  keyPath.string(), what, dbPath_.string(), why);
          return out;
        }
        Log::Error(fmt::format("prefs: key file {} is {}, the stored values cannot be opened; moved {} to {} and "
                               "started a fresh store",
                               keyPath.string(), what, dbPath_.string(), (dir_ / *aside).string()));
        readOnly_ = !WritableAt(dirFd_.get(), ".");  // a read-only database is out of the way
      }
      if (keyState == KeyFile::Damaged) {
        const auto aside = MoveAside(dirFd_.get(), kKeyName, why);
        if (!aside) {
          out.error = fmt::format("key file {} is damaged and cannot be moved aside ({})", keyPath.string(), why);
          return out;
        }
        if (!dbStat) Log::Error(fmt::format("prefs: key file {} was damaged; moved to {}", keyPath.string(), *aside));
      }
      if (!WriteKey(dirFd_.get(), key_, why)) {
        // Nothing could be kept anyway: play on from memory, as a read-only store.
        readOnly_ = true;
        Log::Error(fmt::format("prefs: cannot write {} ({})", keyPath.string(), why));
        // db_ stays null, so IsOpen answers false while getting and setting go on in memory.
        out.ok = true;
        return out;
      }
      // A new key implies a new store, so OpenDb need not warn that it found none.
      freshKey = true;
    }

    // The first round may find a store that has to be moved away; the second then meets an empty
    // place and creates a new one.
    for (int attempt = 0; attempt < 2; ++attempt) {
      std::vector<Row> rows;
      const Result r = OpenDb(rows, freshKey);
      if (r.status == Status::Ok) {
        // The second round reads a fresh store with no rows, which must not replace those saved
        // from the damaged one.
        if (!out.salvaged) out.rows = std::move(rows);
        out.ok = true;
        return out;
      }
      if (r.status == Status::Failed) {
        CloseDbAsFound();
        out.error = fmt::format("cannot open {} ({})", dbPath_.string(), r.detail);
        return out;
      }
      if (r.status == Status::Newer) {
        CloseDbAsFound();
        out.error = fmt::format("{} was written by a newer version of Mimbelu ({}); it was left as it is",
                                dbPath_.string(), r.detail);
        return out;
      }
      size_t lost = 0;
      bool counted = false;
      // A store under another key is not salvaged, since none of its seals would open with this
      // one.
      if (r.status == Status::Damaged) out.rows = Salvage(lost, counted);
      // The connection must be closed before the files are renamed. After Salvage, which closes it
      // already, this does nothing.
      CloseDbAsFound();
      const auto aside = MoveAside(dirFd_.get(), kDbName, why);
      if (!aside) {
        out.rows.clear();
        out.error = fmt::format("{} {} and cannot be moved aside ({}); it was left as it is", dbPath_.string(),
                                r.status == Status::KeyMismatch ? "does not belong to key file " + keyPath.string()
                                                                : "is damaged (" + r.detail + ")",
                                why);
        return out;
      }
      const std::string asidePath = (dir_ / *aside).string();
      // A read-only file is out of the way now; whether a fresh one can be written is the folder's.
      readOnly_ = !WritableAt(dirFd_.get(), ".");
      if (r.status == Status::KeyMismatch) {
        Log::Error(fmt::format("prefs: {} does not belong to key file {}; moved it to {} and started a fresh store",
                               dbPath_.string(), keyPath.string(), asidePath));
      } else {
        // Every value recovered is a warning; anything lost is an error (a headless run fails on it).
        const bool whole = counted && lost == 0;
        (whole ? Log::Warning : Log::Error)(
            fmt::format("prefs: {} is damaged ({}); moved it to {}, started a fresh store and kept {} of its "
                        "values ({} lost{})",
                        dbPath_.string(), r.detail, asidePath, out.rows.size(), lost,
                        counted ? "" : ", not counting rows on unreadable pages"),
            nullptr);
        // Makes Open mark the rows dirty, since the fresh database does not hold them yet.
        out.salvaged = !out.rows.empty();
      }
      freshKey = true;  // the next attempt starts from nothing on purpose
    }
    out.error = fmt::format("cannot start a fresh store in {}", dir_.string());
    return out;
  }

  bool Usable() const { return db_ != nullptr; }
  bool ReadOnly() const { return readOnly_; }
  // What cannot be written: the folder, or only the database in it.
  fs::path ReadOnlyPath() const { return WritableAt(dirFd_.get(), ".") ? dbPath_ : dir_; }

  // One transaction for every dirty slot. Returns an SQLite result code.
  template <typename Slots>
  int Write(const Slots& slots, std::string& error) {
    if (!db_ || readOnly_) {
      error = "the store is read-only";
      return SQLITE_READONLY;
    }
    // BEGIN IMMEDIATE takes the write lock at once, so another writer is noticed here and not
    // halfway through the rows.
    int rc = Step(begin_);
    if (rc != SQLITE_DONE) return Fail(rc, error);
    for (const auto& [key, slot] : slots) {
      // The flags are only read here. Save clears them after the commit, so a failed write can be
      // tried again in full.
      if (!slot.dirty) continue;
      if (slot.present) {
        const PrefType type = TypeOf(slot.value);
        // Must stay alive until Step returns: the blobs are bound as SQLITE_STATIC, meaning that
        // SQLite uses this memory without copying it.
        const Sealed s = Seal(key_, Encode(slot.value), AssociatedData(key, type));
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, static_cast<int>(type));
        sqlite3_bind_blob(upsert_, 3, s.nonce.data(), static_cast<int>(s.nonce.size()), SQLITE_STATIC);
        sqlite3_bind_blob(upsert_, 4, s.cipher.data(), static_cast<int>(s.cipher.size()), SQLITE_STATIC);
        rc = Step(upsert_);
      } else {
        // A dirty slot that is not present is a deleted key. If it was never stored, the statement
        // removes no row and still counts as done.
        sqlite3_bind_text(erase_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        rc = Step(erase_);
      }
      if (rc != SQLITE_DONE) {
        // The message is fetched first, because the rollback would overwrite the connection's last
        // error.
        const int failed = Fail(rc, error);
        Step(rollback_);
        return failed;
      }
    }
    rc = Step(commit_);
    if (rc != SQLITE_DONE) {
      // A commit that fails, for instance on a busy database, can leave the transaction open;
      // without the rollback the next BEGIN would fail.
      const int failed = Fail(rc, error);
      Step(rollback_);
      return failed;
    }
    return SQLITE_OK;
  }

private:
  void TightenDirectory() {
    struct stat st{};
    // Works on the open descriptor, so it is the same folder the rest uses. A mode of 0755 leaves
    // 055 under the mask and is tightened to 0700.
    if (::fstat(dirFd_.get(), &st) != 0 || (st.st_mode & 077) == 0) return;
    if (::fchmod(dirFd_.get(), 0700) == 0)
      Log::Warning(fmt::format("prefs: data directory {} was open to other users (mode {}); set to 0700",
                               dir_.string(), ModeText(st.st_mode)));
    else
      Log::Warning(fmt::format("prefs: data directory {} is open to other users (mode {}) and cannot be tightened: {}",
                               dir_.string(), ModeText(st.st_mode), Errno(errno)));
  }

  // Runs a prepared statement once and makes it ready for the next use. The code is kept from the
  // step itself, and clearing the bindings drops the pointers to buffers that the caller is about
  // to free.
  int Step(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
  }

  int Fail(int rc, std::string& error) {
    error = fmt::format("{} ({})", sqlite3_errmsg(db_), rc);
    return rc;
  }

  // Closes without the checkpoint SQLite makes on closing: a store that is not used is set aside
  // (or left) exactly as it was found, its write-ahead log beside it.
  void CloseDbAsFound() {
    if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    CloseDb();
  }

  void CloseDb() {
    // Statements go before their connection. Finalizing null does nothing, so this may run on a
    // half-opened store and may run twice.
    for (sqlite3_stmt* s : {begin_, commit_, rollback_, upsert_, erase_}) sqlite3_finalize(s);
    begin_ = commit_ = rollback_ = upsert_ = erase_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
  }

  // Decides between replacing and refusing: only codes that mean corruption become Damaged. A
  // locked file or an I/O error becomes Failed, which leaves the store in place for another try.
  Result Error(int rc, std::string_view what) const {
    const std::string detail = fmt::format("{}: {}", what, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    return {IsDamageCode(rc) ? Status::Damaged : Status::Failed, detail};
  }

  // Runs a statement that needs no parameters; `text` receives the first column of the first row.
  int Run(const char* sql, std::string* text = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    // Steps to the end even when only the first value is wanted, as the statement's final code
    // tells whether it succeeded.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      if (first && text) {
        const unsigned char* t = sqlite3_column_text(stmt, 0);
        *text = t ? reinterpret_cast<const char*>(t) : "";
      }
      first = false;
    }
    sqlite3_finalize(stmt);
    // Success is reported as SQLITE_OK and not SQLITE_DONE, so callers can chain steps on one
    // test.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  // Tables, key check and version number are made in a single transaction: a crash in between
  // leaves a file at version 0 with no tables, which OpenDb simply starts again.
  Result CreateSchema() {
    int rc = Run("BEGIN IMMEDIATE");
    if (rc == SQLITE_OK)
      rc = Run("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, nonce BLOB NOT NULL, "
               "value BLOB NOT NULL) WITHOUT ROWID");
    if (rc == SQLITE_OK)
      rc = Run("CREATE TABLE meta(name TEXT PRIMARY KEY NOT NULL, nonce BLOB NOT NULL, value BLOB NOT NULL) "
               "WITHOUT ROWID");
    if (rc == SQLITE_OK) {
      const Bytes plain(kKeyCheckPlain.begin(), kKeyCheckPlain.end());
      const Sealed s = Seal(key_, plain, Bytes(kKeyCheckAd.begin(), kKeyCheckAd.end()));
      sqlite3_stmt* stmt = nullptr;
      rc = sqlite3_prepare_v2(db_, "INSERT INTO meta(name, nonce, value) VALUES('keycheck', ?, ?)", -1, &stmt, nullptr);
      if (rc == SQLITE_OK) {
        sqlite3_bind_blob(stmt, 1, s.nonce.data(), static_cast<int>(s.nonce.size()), SQLITE_STATIC);
        sqlite3_bind_blob(stmt, 2, s.cipher.data(), static_cast<int>(s.cipher.size()), SQLITE_STATIC);
        rc = sqlite3_step(stmt) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
        sqlite3_finalize(stmt);
      }
    }
    if (rc == SQLITE_OK) rc = Run(fmt::format("PRAGMA user_version = {}", kSchemaVersion).c_str());
    if (rc == SQLITE_OK) rc = Run("COMMIT");
    if (rc != SQLITE_OK) {
      // Taken before the rollback, which would replace the connection's error message. If BEGIN
      // itself failed, the rollback has nothing to undo and its result is ignored.
      const Result r = Error(rc, "creating the tables");
      Run("ROLLBACK");
      return r;
    }
    return {Status::Ok, {}};
  }

  // Tells a wrong key from a damaged store: the row is there but does not open as the expected
  // text (KeyMismatch), or the table or the row is missing (Damaged).
  Result CheckKey() {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT nonce, value FROM meta WHERE name = 'keycheck'", -1, &stmt, nullptr);
    // The file passed the integrity check, so a query that does not compile means the tables are
    // not this store's, whatever the code says.
    if (rc != SQLITE_OK) return {Status::Damaged, fmt::format("unexpected tables: {}", sqlite3_errmsg(db_))};
    rc = sqlite3_step(stmt);
    Result result{Status::Ok, {}};
    if (rc == SQLITE_ROW) {
      const auto plain = Unseal(key_, sqlite3_column_blob(stmt, 0), sqlite3_column_bytes(stmt, 0),
                              sqlite3_column_blob(stmt, 1), sqlite3_column_bytes(stmt, 1),
                              Bytes(kKeyCheckAd.begin(), kKeyCheckAd.end()));
      if (!plain || std::string_view(reinterpret_cast<const char*>(plain->data()), plain->size()) != kKeyCheckPlain)
        result = {Status::KeyMismatch, "key check failed"};
    } else if (rc == SQLITE_DONE) {
      result = {Status::Damaged, "key check missing"};
    } else {
      result = Error(rc, "reading the key check");
    }
    sqlite3_finalize(stmt);
    return result;
  }

  // The value of a stored row, if its seal opens with our key.
  std::optional<PrefValue> OpenValue(const std::string& key, int64_t type, const void* nonce, size_t nonceSize,
                                const void* cipher, size_t cipherSize) const {
    if (!IsKnownType(type)) return std::nullopt;
    const auto t = static_cast<PrefType>(type);
    // The key and type found in the row go into the associated data, so a value copied to another
    // key or given another type does not open.
    const auto plain = Unseal(key_, nonce, nonceSize, cipher, cipherSize, AssociatedData(key, t));
    if (!plain) return std::nullopt;
    return Decode(t, *plain);
  }

  Result LoadRows(std::vector<Row>& rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, type, nonce, value FROM prefs", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return {Status::Damaged, fmt::format("unexpected tables: {}", sqlite3_errmsg(db_))};
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const char* k = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      // The length comes from SQLite and not from a terminating zero, so a key that contains one
      // is kept whole.
      std::string key(k ? k : "", sqlite3_column_bytes(stmt, 0));
      auto value = OpenValue(key, sqlite3_column_int64(stmt, 1), sqlite3_column_blob(stmt, 2),
                        sqlite3_column_bytes(stmt, 2), sqlite3_column_blob(stmt, 3), sqlite3_column_bytes(stmt, 3));
      // One bad row costs only its own value. It stays in the database until the key is set again
      // and the upsert replaces it.
      if (!value) {
        Log::Error(fmt::format("prefs: stored value of key \"{}\" fails to open (edited or moved); read as absent", key));
        continue;
      }
      rows.push_back({std::move(key), std::move(*value)});
    }
    sqlite3_finalize(stmt);
    // When reading breaks off, the rows gathered so far are not used; damage leads to Salvage,
    // which starts over.
    if (rc != SQLITE_DONE) return Error(rc, "reading the values");
    return {Status::Ok, {}};
  }

  // Every row of the damaged store that still reads and opens: what SQLite can walk from either
  // end of the table, then whatever the pages themselves still hold. Closes the database. `lost`: rows seen that did
  // not open, or counted by SQLite and not found; `counted`: SQLite could count the rows.
  std::vector<Row> Salvage(size_t& lost, bool& counted) {
    std::map<std::string, PrefValue> kept;
    std::set<std::string> seen;
    // A walk stops at the first page it cannot read, so the table is walked from both ends: with
    // keys a to z and the break at m, the first brings a to l and the second z down to n.
    for (const char* sql : {"SELECT key, type, nonce, value FROM prefs ORDER BY key",
                            "SELECT key, type, nonce, value FROM prefs ORDER BY key DESC"}) {
      sqlite3_stmt* stmt = nullptr;
      // If the table itself cannot be found, the other direction would fail the same way. The page
      // scan below needs no schema.
      if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) break;
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string key(k ? k : "", sqlite3_column_bytes(stmt, 0));
        // Noted before the seal is tried, so a row that does not open still counts as lost.
        seen.insert(key);
        if (auto value = OpenValue(key, sqlite3_column_int64(stmt, 1), sqlite3_column_blob(stmt, 2),
                              sqlite3_column_bytes(stmt, 2), sqlite3_column_blob(stmt, 3),
                              sqlite3_column_bytes(stmt, 3)))
          kept.insert_or_assign(std::move(key), std::move(*value));
      }
      sqlite3_finalize(stmt);
    }
    std::string count;
    // Must run before the connection is closed. The count may be readable even when some of the
    // rows are not, and then shows how many are missing.
    counted = Run("SELECT count(*) FROM prefs", &count) == SQLITE_OK;
    // Closed before the file is read behind SQLite's back (closing another descriptor of the
    // file would drop SQLite's locks on it).
    CloseDbAsFound();
    // A key found twice on the pages with different values is ambiguous (an old copy): dropped.
    std::map<std::string, std::optional<PrefValue>> fromPages;
    for (const RawRow& raw : ScanPages(dirFd_.get())) {
      // What SQLite read through the table is current and wins over copies found on loose pages.
      if (kept.count(raw.key)) continue;
      seen.insert(raw.key);
      auto value = OpenValue(raw.key, raw.type, raw.nonce.data(), raw.nonce.size(), raw.value.data(), raw.value.size());
      if (!value) continue;
      const auto [it, added] = fromPages.try_emplace(raw.key, value);
      // An equal copy does no harm. After a conflict the entry stays but is empty, so a third copy
      // differs from it as well and cannot bring the key back.
      if (!added && it->second != value) it->second.reset();
    }
    for (auto& [key, value] : fromPages)
      if (value) kept.insert_or_assign(key, std::move(*value));
    // Seen 10 keys, counted 12 and kept 9: the larger of the first two less the last gives 3 lost.
    // Without a count, only the keys seen can be missed.
    const size_t total = std::max(seen.size(), counted ? static_cast<size_t>(std::stoull(count)) : size_t{0});
    lost = total > kept.size() ? total - kept.size() : 0;
    std::vector<Row> rows;
    for (auto& [key, value] : kept) rows.push_back({key, std::move(value)});
    return rows;
  }

  // A flush that appends to the write-ahead log also changes the file's size, which costs the
  // sync a journal commit of the file system. So the log is made its full size when the store
  // opens (zeros after whatever it holds, which recovery reads as its end) and checkpointed
  // often enough to stay within it: every flush then overwrites blocks in place. SQLite still
  // removes the log when the store closes.
  void KeepWalInPlace() {
    // 32 bytes of log header and 64 frames of 24 + 4096 bytes make 263712 bytes.
    constexpr off_t kWalBytes = 32 + off_t{kWalFrames} * (24 + 4096);
    const std::string wal = std::string(kDbName) + "-wal";
    const UniqueFd fd(::openat(dirFd_.get(), wal.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st{};
    // Only the missing tail is written, starting at the present end, so frames already in the log
    // stay as they are. If any of this fails, the store works as before and only the saving in
    // sync time is lost.
    if (fd.get() >= 0 && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size < kWalBytes) {
      const std::vector<char> zeros(static_cast<size_t>(kWalBytes - st.st_size));
      if (::pwrite(fd.get(), zeros.data(), zeros.size(), st.st_size) == static_cast<ssize_t>(zeros.size()))
        ::fdatasync(fd.get());
    }
    // 64 - 8 = 56: the checkpoint comes eight frames before the prepared space is full, which
    // leaves room for the transaction that crosses the mark.
    Run(fmt::format("PRAGMA wal_autocheckpoint = {}", kWalFrames - 8).c_str());
  }

  // Opens db_ for writing or, for a read-only store, through a URI; immutable matters only in the
  // second case. The creating flag is left out because OpenDb has made the file itself, with the
  // mode it wants.
  int OpenConnection(bool immutable) {
    if (!readOnly_)
      return sqlite3_open_v2(dbPath_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    // Read-only: without write access to the directory SQLite cannot make the WAL index; then
    // the file is read as it stands.
    return sqlite3_open_v2(FileUri(dbPath_, immutable ? "immutable=1" : "mode=ro").c_str(), &db_,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
  }

  // Opens, checks and loads the database. The order matters: the version is read before anything
  // is written, integrity is checked before the tables are used, and the key before the rows. On
  // failure the connection may stay open, since Salvage still reads from it; Start closes it.
  Result OpenDb(std::vector<Row>& rows, bool freshKey) {
    // Looked up before the file is created below, which would hide whether it was missing or
    // merely empty.
    const auto before = StatAt(dirFd_.get(), kDbName);
    if (!readOnly_) {
      // Created here, so it is 0600 from the start (SQLite gives its -wal and -shm the same mode).
      const UniqueFd fd(::openat(dirFd_.get(), kDbName, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
      struct stat st{};
      if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) return {Status::Failed, fmt::format("creating: {}", Errno(errno))};
      if ((st.st_mode & 077) != 0 && ::fchmod(fd.get(), 0600) == 0)
        Log::Warning(fmt::format("prefs: {} was open to other users (mode {}); set to 0600", dbPath_.string(),
                                 ModeText(st.st_mode)));
    } else if (!before) {
      return {Status::Ok, {}};  // nothing stored and nowhere to store it
    }
    int rc = OpenConnection(false);
    if (rc != SQLITE_OK) return Error(rc, "opening");
    // From here on codes carry details in their upper bits, which is why comparisons mask them
    // with 0xff.
    sqlite3_extended_result_codes(db_, 1);
    // Waits up to a second for another connection's lock before reporting the database as busy.
    sqlite3_busy_timeout(db_, 1000);
    // SQLite may open a file read-only although writing was asked for, and reports that only when
    // queried.
    if (!readOnly_ && sqlite3_db_readonly(db_, "main") == 1) readOnly_ = true;
    // Read before anything is written: a store of a newer version is left exactly as it is.
    std::string version;
    rc = Run("PRAGMA user_version", &version);
    // Opening is lazy: a missing log index shows up at the first read and not in OpenConnection.
    // The second try then opens the file as immutable.
    if (readOnly_ && ((rc & 0xff) == SQLITE_READONLY || (rc & 0xff) == SQLITE_CANTOPEN)) {
      CloseDb();
      rc = OpenConnection(true);
      if (rc == SQLITE_OK) rc = Run("PRAGMA user_version", &version);
    }
    if (rc != SQLITE_OK) return Error(rc, "reading the header");
    if (std::stoll(version) > kSchemaVersion)
      return {Status::Newer, fmt::format("store version {}, this program reads up to {}", version, kSchemaVersion)};
    if (!readOnly_) {
      std::string mode;
      rc = Run("PRAGMA journal_mode = WAL", &mode);
      if (rc != SQLITE_OK) return Error(rc, "journal mode");
      // When the switch is not possible, the statement still succeeds and answers with the mode
      // that stayed in force, so the answer has to be compared.
      if (mode != "wal") return {Status::Failed, fmt::format("journal mode {} instead of wal", mode)};
      // In WAL mode FULL syncs the log at every commit. NORMAL leaves that to checkpoints, so a
      // power cut may undo the latest saves but does not corrupt the file.
      rc = Run(durability_ == PrefDurability::Full ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
      if (rc != SQLITE_OK) return Error(rc, "synchronous");
      // Old copies of rows are zeroed, so a salvage never brings one back.
      rc = Run("PRAGMA secure_delete = ON");
      if (rc != SQLITE_OK) return Error(rc, "secure delete");
    }
    std::string check;
    rc = Run("PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) return Error(rc, "integrity check");
    // A damaged file can pass as a successful statement whose rows describe the faults; the first
    // one becomes the detail in the log.
    if (check != "ok") return {Status::Damaged, check};
    std::string tables;
    rc = Run("SELECT count(*) FROM sqlite_schema", &tables);
    if (rc != SQLITE_OK) return Error(rc, "reading the schema");
    // Version 0 without tables is what SQLite reports for an empty file, so this is a new store
    // and not a damaged one.
    if (version == "0" && tables == "0") {
      if (!freshKey && before && before->st_size > 0)
        Log::Warning(fmt::format("prefs: {} held no tables; starting a fresh store", dbPath_.string()));
      else if (!freshKey && before)
        Log::Warning(fmt::format("prefs: {} was empty (0 bytes); starting a fresh store", dbPath_.string()));
      else if (!freshKey)
        Log::Warning(fmt::format("prefs: {} was missing; starting a fresh store", dbPath_.string()));
      // There is nothing to load and the tables cannot be created.
      if (readOnly_) return {Status::Ok, {}};
      const Result r = CreateSchema();
      if (r.status != Status::Ok) return r;
    } else if (version != std::to_string(kSchemaVersion)) {
      // Newer versions have returned above, so this is a file with tables but without this store's
      // version number, or with the number and no history that fits it.
      return {Status::Damaged, fmt::format("schema version {} with {} tables", version, tables)};
    } else {
      // Comes before the rows: under a wrong key each of them would fail to open and the store
      // would look empty instead of foreign.
      Result r = CheckKey();
      if (r.status != Status::Ok) return r;
      r = LoadRows(rows);
      if (r.status != Status::Ok) return r;
    }
    // The statements prepared below serve Write alone, which turns back on a read-only store
    // before using them.
    if (readOnly_) return {Status::Ok, {}};
    KeepWalInPlace();
    const struct {
      sqlite3_stmt** stmt;
      const char* sql;
    } statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_, "INSERT INTO prefs(key, type, nonce, value) VALUES(?1, ?2, ?3, ?4) "
                   "ON CONFLICT(key) DO UPDATE SET type = excluded.type, nonce = excluded.nonce, value = excluded.value"},
        {&erase_, "DELETE FROM prefs WHERE key = ?1"},
    };
    // Prepared only now, as the upsert and the delete need the prefs table to exist. The upsert
    // replaces type, nonce and value together because a cipher text opens only with the nonce and
    // type it was sealed with.
    for (const auto& s : statements) {
      rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
      if (rc != SQLITE_OK) return {Status::Damaged, fmt::format("unexpected tables: {}", sqlite3_errmsg(db_))};
    }
    return {Status::Ok, {}};
  }

  fs::path dir_, dbPath_;
  UniqueFd dirFd_;
  PrefDurability durability_;
  // Set by Start, worked out again whenever a file has been moved aside, and possibly set by
  // OpenDb when SQLite itself cannot write.
  bool readOnly_ = false;
  // Filled by ReadKey or WriteKey before the database is opened, and wiped by the destructor.
  Key key_{};
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
};

// ---- values ----------------------------------------------------------------------------------

const char* PrefTypeName(PrefType type) {
  switch (type) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::String: return "string";
    case PrefType::Bool: return "bool";
  }
  return "?";
}

PrefType TypeOf(const PrefValue& value) {
  // Indexed by the position of the alternative held, so the order here must follow that of
  // PrefValue. A new alternative needs an entry at the same place.
  static constexpr PrefType kTypes[] = {PrefType::Int, PrefType::Float, PrefType::String, PrefType::Bool};
  return kTypes[value.index()];
}

std::string PrefValueText(const PrefValue& value) {
  switch (TypeOf(value)) {
    case PrefType::Int: return fmt::format("{}", std::get<int32_t>(value));
    // Prints the shortest text that reads back as the same float, so 0.1f shows as 0.1.
    case PrefType::Float: return fmt::format("{}", std::get<float>(value));
    case PrefType::String: return std::get<std::string>(value);
    case PrefType::Bool: return std::get<bool>(value) ? "true" : "false";
  }
  return {};
}

// ---- the store -------------------------------------------------------------------------------

PrefStore::PrefStore() = default;
// Defined here, where Database is complete, as the owning pointer needs that to delete it. It does
// not save: pending changes are lost unless Save ran before.
PrefStore::~PrefStore() = default;

// Starts from an empty store, so changes of an earlier session that were not saved are dropped. On
// failure the reason stays in openError_ and no database is attached.
bool PrefStore::Open(const fs::path& dir, PrefDurability durability) {
  Close();
  const auto fail = [this](std::string error) {
    openError_ = std::move(error);
    Log::Error("prefs: " + openError_);
    return false;
  };
  // libsodium must be ready before keys or nonces are drawn. A repeated call returns 1, which is
  // no failure.
  if (sodium_init() < 0) return fail("libsodium failed to start");
  std::error_code ec;
  if (!fs::exists(dir, ec)) {
    // The parents get the usual mode, while the folder itself is made by mkdir with 0700. Should
    // another process create it in between, mkdir fails and the is_directory test still accepts
    // it.
    if (dir.has_parent_path()) fs::create_directories(dir.parent_path(), ec);
    if ((ec || ::mkdir(dir.c_str(), 0700) != 0) && !fs::is_directory(dir))
      return fail(fmt::format("cannot create {} ({})", dir.string(), ec ? ec.message() : Errno(errno)));
  }
  // Links anywhere above the folder are the player's business (a linked home); they are resolved
  // once here, and nothing inside the folder is followed.
  const fs::path real = fs::canonical(dir, ec);
  if (ec) return fail(fmt::format("cannot resolve {} ({})", dir.string(), ec.message()));
  // The database object takes this descriptor over and closes it. Checks and renames go through
  // it, so they stay with this folder even if its path changes.
  const int dirFd = ::open(real.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dirFd < 0)
    return fail(fmt::format("cannot open {} ({})", real.string(),
                            errno == ENOTDIR ? "not a directory" : Errno(errno)));
  auto db = std::make_unique<Database>(real, dirFd, durability);
  Database::Started started = db->Start();
  if (!started.ok) return fail(started.error);
  for (auto& row : started.rows)
    slots_.insert_or_assign(std::move(row.key), Slot{std::move(row.value), true, started.salvaged});
  // pending_ must equal the number of dirty slots; the salvaged rows have just been marked dirty
  // without going through Put.
  if (started.salvaged) pending_ = slots_.size();
  readOnly_ = db->ReadOnly();
  db_ = std::move(db);
  if (readOnly_)
    Log::Warning(fmt::format("prefs: {} cannot be written: nothing will be saved (what is stored was read)",
                             db_->ReadOnlyPath().string()));
  else if (started.salvaged)
    Save();
  return true;
}

// Returns to the state before Open and discards changes that were not saved, so Save has to come
// first.
void PrefStore::Close() {
  db_.reset();
  slots_.clear();
  pending_ = 0;
  readOnly_ = false;
  openError_.clear();
}

// False also for a store that plays on from memory, where a Database exists without a connection.
bool PrefStore::IsOpen() const { return db_ && db_->Usable(); }

// Hides slots of deleted keys that still wait for Save, so the lookups built on it treat them as
// absent. The pointer holds until the slots change.
const PrefStore::Slot* PrefStore::Find(std::string_view key) const {
  const auto it = slots_.find(key);
  return it != slots_.end() && it->second.present ? &it->second : nullptr;
}

bool PrefStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

std::optional<PrefType> PrefStore::TypeOfKey(std::string_view key) const {
  const Slot* slot = Find(key);
  if (!slot) return std::nullopt;
  return TypeOf(slot->value);
}

// The type must match exactly: a key stored as a float gives the fallback here, with no
// conversion. The other getters follow the same rule.
int32_t PrefStore::GetInt(std::string_view key, int32_t fallback) const {
  const Slot* slot = Find(key);
  const int32_t* v = slot ? std::get_if<int32_t>(&slot->value) : nullptr;
  return v ? *v : fallback;
}

float PrefStore::GetFloat(std::string_view key, float fallback) const {
  const Slot* slot = Find(key);
  const float* v = slot ? std::get_if<float>(&slot->value) : nullptr;
  return v ? *v : fallback;
}

std::string PrefStore::GetString(std::string_view key, std::string_view fallback) const {
  const Slot* slot = Find(key);
  const std::string* v = slot ? std::get_if<std::string>(&slot->value) : nullptr;
  return v ? *v : std::string(fallback);
}

bool PrefStore::GetBool(std::string_view key, bool fallback) const {
  const Slot* slot = Find(key);
  const bool* v = slot ? std::get_if<bool>(&slot->value) : nullptr;
  return v ? *v : fallback;
}

// Replaces the value and, if need be, its type. Setting one key twice before a Save counts once in
// pending_, and setting the value it already has still marks it dirty.
void PrefStore::Put(std::string_view key, PrefValue value) {
  auto it = slots_.find(key);
  if (it == slots_.end()) it = slots_.emplace(std::string(key), Slot{}).first;
  Slot& slot = it->second;
  slot.value = std::move(value);
  slot.present = true;
  if (!slot.dirty) {
    slot.dirty = true;
    ++pending_;
  }
}

void PrefStore::SetInt(std::string_view key, int32_t value) { Put(key, value); }
void PrefStore::SetFloat(std::string_view key, float value) { Put(key, value); }
void PrefStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }
void PrefStore::SetBool(std::string_view key, bool value) { Put(key, value); }

// Leaves the slot behind, marked as not present, so that Write knows which row to delete; Save
// removes it afterwards. Deleting an absent key changes nothing and leaves pending_ alone.
void PrefStore::DeleteKey(std::string_view key) {
  const auto it = slots_.find(key);
  if (it == slots_.end() || !it->second.present) return;
  Slot& slot = it->second;
  slot.present = false;
  // Lets go of a long string right away instead of holding it until the next Save.
  slot.value = int32_t{0};
  if (!slot.dirty) {
    slot.dirty = true;
    ++pending_;
  }
}

bool PrefStore::Save() {
  // Having nothing to write is a success, on a read-only store as well.
  if (pending_ == 0) return true;
  if (readOnly_) return false;  // said once when the store opened
  if (IsOpen()) {
    std::string error;
    const int rc = db_->Write(slots_, error);
    if (rc != SQLITE_OK) {
      Log::Error(fmt::format("prefs: saving {} changed keys failed: {}; they stay pending", pending_, error));
      return false;
    }
  }
  // The transaction is through, so deleted slots can go and the others match the disk. erase
  // returns the next position, so only the other branch steps forward.
  for (auto it = slots_.begin(); it != slots_.end();) {
    if (!it->second.present) {
      it = slots_.erase(it);
    } else {
      it->second.dirty = false;
      ++it;
    }
  }
  pending_ = 0;
  return true;
}

std::vector<PrefEntry> PrefStore::Keys() const {
  std::vector<PrefEntry> entries;
  entries.reserve(slots_.size());
  for (const auto& [key, slot] : slots_)
    if (slot.present) entries.push_back({key, TypeOf(slot.value), slot.value});
  // Sorted by key so that the result does not depend on the order in which slots_ keeps them.
  std::sort(entries.begin(), entries.end(), [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
  return entries;
}

}  // namespace mimbelu
