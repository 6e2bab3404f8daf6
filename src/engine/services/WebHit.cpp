/*
 * Builds and checks the https addresses used for web analytics, keeps the installation's
 * identifier on disk, and holds the current hit service with its settings. WebHitUrl validates the
 * host and encodes the query, while IsHttpsUrl tests a complete URL by itself.
 * InstallationClientId reuses the stored UUID or creates one, and still returns an identifier when
 * the file cannot be kept. The service and settings are created on first use, and setting a null
 * service installs a new RecordingWebHits.
 */
#include "engine/services/WebHit.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/services/WebHitRecorder.h"

namespace mimbelu {
namespace {

std::shared_ptr<WebHits>& Current() {
  // Never destroyed: a reporter torn down during exit must still find a service.
  static auto* const current = new std::shared_ptr<WebHits>(std::make_shared<RecordingWebHits>());
  return *current;
}

WebAnalyticsSettings& Settings() {
  static auto* const settings = new WebAnalyticsSettings();
  return *settings;
}

// Takes an unsigned char because std::isalnum is undefined for negative values other than EOF,
// which a plain char above 0x7f could be.
bool IsUnreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// A host name with an optional port: what a setting may name, and nothing that would end the
// authority (no "/", "?", "#", "@", spaces) or smuggle in user information.
bool IsPlainHost(std::string_view host) {
  if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-' || host.front() == ':')
    return false;
  const size_t colon = host.find(':');
  for (size_t i = 0; i < host.size(); ++i) {
    const auto c = static_cast<unsigned char>(host[i]);
    // After the first colon only digits pass, so a second colon fails here as well.
    if (colon != std::string_view::npos && i > colon) {
      if (!std::isdigit(c)) return false;
    } else if (i != colon && !std::isalnum(c) && c != '-' && c != '.') {
      return false;
    }
  }
  // A port needs one to five digits. In "example.com:443" the colon is at 11 and the size is 15,
  // which leaves 3; "example.com:" leaves none and is refused.
  return colon == std::string_view::npos || (colon + 1 < host.size() && host.size() - colon - 1 <= 5);
}

constexpr size_t kUuidLength = 36;

bool IsUuid(std::string_view s) {
  if (s.size() != kUuidLength) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    // The dashes of the 8-4-4-4-12 grouping. Hex digits of either case pass, and the version digit
    // is not checked.
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

// A random UUID (version 4) from the kernel's generator.
std::string RandomUuid() {
  uint8_t b[16];
  size_t got = 0;
  while (got < sizeof b) {
    const ssize_t n = ::getrandom(b + got, sizeof b - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  if (got < sizeof b) {
    // getrandom is there on every kernel we run on; random_device reads the same source.
    std::random_device rd;
    for (uint8_t& byte : b) byte = static_cast<uint8_t>(rd());
  }
  // Sets the version to 4 in the high half of byte 6 and the variant to binary 10 in the top bits
  // of byte 8: 0xff becomes 0x4f and 0xbf.
  b[6] = static_cast<uint8_t>((b[6] & 0x0f) | 0x40);
  b[8] = static_cast<uint8_t>((b[8] & 0x3f) | 0x80);
  return fmt::format("{:02x}{:02x}{:02x}{:02x}-{:02x}{:02x}-{:02x}{:02x}-{:02x}{:02x}-{:02x}{:02x}{:02x}{:02x}{:02x}{:02x}",
                     b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14],
                     b[15]);
}

// The identifier stored in `file`: "" when there is none; `damaged` when the file holds
// something else.
std::string ReadId(const std::filesystem::path& file, bool& damaged) {
  damaged = false;
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // No file is the normal first run. Other failures to open it, such as a refused symbolic link,
    // count as damaged.
    damaged = errno != ENOENT;
    return {};
  }
  // Larger than an identifier, so that text after the first 36 characters is read too and fails
  // the length check.
  char buf[64];
  const ssize_t n = ::read(fd, buf, sizeof buf);
  ::close(fd);
  std::string_view text(buf, n > 0 ? static_cast<size_t>(n) : 0);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  if (IsUuid(text)) return std::string(text);
  damaged = true;
  return {};
}

}  // namespace

std::string PercentEncode(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (const char ch : value) {
    // Without the cast, a byte above 0x7f could be negative and the shift would index before the
    // table. The byte 0xE9 gives "%E9".
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string WebHitUrl(std::string_view host, std::string_view path, const WebHitQuery& query) {
  if (!IsPlainHost(host)) return {};
  // The path is added as it stands: the caller supplies its leading slash and any encoding it
  // needs. Only keys and values are encoded, so a value "x y" under key "b" ends up as "b=x%20y".
  std::string url = fmt::format("https://{}{}", host, path);
  char sep = '?';
  for (const auto& [key, value] : query) {
    url += sep;
    url += PercentEncode(key);
    url += '=';
    url += PercentEncode(value);
    sep = '&';
  }
  return url;
}

bool IsHttpsUrl(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  // At least one character must follow the scheme, which also keeps the index of `first` below in
  // range.
  if (url.size() <= kScheme.size()) return false;
  for (size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  // Spaces, control characters and backslashes are refused anywhere in the URL; bytes above 0x7f
  // pass.
  for (const unsigned char c : url)
    if (c <= 0x20 || c == 0x7f || c == '\\') return false;
  const char first = url[kScheme.size()];
  // One of these right after the scheme would mean the host is empty or the authority starts with
  // a delimiter.
  return first != '/' && first != '?' && first != '#' && first != '@' && first != ':';
}

std::string InstallationClientId(const std::filesystem::path& dataDir) {
  const std::filesystem::path file = dataDir / "client-id";
  bool damaged = false;
  if (std::string id = ReadId(file, damaged); !id.empty()) return id;
  // The damaged file has to go first, or the exclusive create below would find it and fail.
  if (damaged) {
    Log::Warning(fmt::format("web analytics: {} is damaged; a new identifier replaces it", file.string()));
    ::unlink(file.c_str());
  }
  std::string id = RandomUuid();
  // When several copies start together, O_EXCL lets one create the file; the others get EEXIST and
  // read that copy's identifier.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    // Another copy of the game made it meanwhile: that one is the installation's.
    if (errno == EEXIST)
      if (std::string theirs = ReadId(file, damaged); !theirs.empty()) return theirs;
    Log::Warning(fmt::format("web analytics: cannot keep an identifier in {} ({}); this run uses its own",
                             file.string(), std::strerror(errno)));
    return id;
  }
  const std::string line = id + '\n';
  // A short write counts as a failure. The partial file is then removed, so the next start does
  // not find it damaged.
  const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  ::close(fd);
  if (!written) {
    ::unlink(file.c_str());
    Log::Warning(fmt::format("web analytics: cannot write {}; this run uses its own identifier", file.string()));
  }
  return id;
}

namespace Services {

mimbelu::WebHits& WebHits() { return *Current(); }

// Shares ownership, so a holder keeps its service alive after SetWebHits installs another; the
// plain reference from WebHits does not.
std::shared_ptr<mimbelu::WebHits> WebHitsPtr() { return Current(); }

void SetWebHits(std::shared_ptr<mimbelu::WebHits> hits) {
  Current() = hits ? std::move(hits) : std::make_shared<RecordingWebHits>();
}

const WebAnalyticsSettings& CurrentWebAnalyticsSettings() { return Settings(); }

void SetWebAnalyticsSettings(WebAnalyticsSettings settings) { Settings() = std::move(settings); }

}  // namespace Services
}  // namespace mimbelu
