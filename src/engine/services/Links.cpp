/*
 * Holds one process-wide link service and a table of named addresses, and screens each URL before
 * a backend gets it. OpenLinkTarget looks up a name and passes its URL to OpenLink, which runs
 * IsWebLink and then calls Open on the current service, so addresses from the settings meet the
 * same check as direct ones. Both holders are created on first use: the service as a recording
 * double, the table empty.
 */
#include "engine/services/Links.h"

#include <cctype>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/services/LinksRecorder.h"

namespace mimbelu {
namespace {

std::shared_ptr<Links>& Current() {
  // Never destroyed: a control tapped during exit must still find a service.
  static auto* const current = new std::shared_ptr<Links>(std::make_shared<RecordingLinks>());
  return *current;
}

std::map<std::string, std::string>& Targets() {
  static auto* const targets = new std::map<std::string, std::string>();
  return *targets;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  // Only `s` is lowered, so `prefix` must be given in lower case; the cast keeps bytes above 0x7f
  // valid for tolower.
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// What a refused URL looks like in the log: printable, and short.
std::string Shown(std::string_view url) {
  std::string s;
  for (unsigned char c : url.substr(0, 120)) s += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
  return url.size() > 120 ? s + "..." : s;
}

}  // namespace

bool IsWebLink(std::string_view url) {
  size_t rest = 0;
  if (StartsWithNoCase(url, "https://")) rest = 8;
  else if (StartsWithNoCase(url, "http://")) rest = 7;
  else return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f || c == '\\') return false;
  // A host must follow: "https:///etc" or "https://?x" names none.
  return rest < url.size() && url[rest] != '/' && url[rest] != '?' && url[rest] != '#' && url[rest] != '@' &&
         url[rest] != ':';
}

namespace Services {

mimbelu::Links& Links() { return *Current(); }

std::shared_ptr<mimbelu::Links> LinksPtr() { return Current(); }

void SetLinks(std::shared_ptr<mimbelu::Links> links) {
  // A reference from Links() lasts only as long as its service has an owner; LinksPtr() keeps it
  // alive across this swap.
  Current() = links ? std::move(links) : std::make_shared<RecordingLinks>();
}

bool OpenLink(std::string_view url) {
  if (!IsWebLink(url)) {
    Log::Warning(fmt::format("links: \"{}\" is not an http or https address; not opened", Shown(url)));
    return false;
  }
  return Current()->Open(std::string(url));
}

void SetLinkTargets(std::map<std::string, std::string> targets) { Targets() = std::move(targets); }

const std::map<std::string, std::string>& LinkTargets() { return Targets(); }

bool OpenLinkTarget(std::string_view name) {
  const auto& targets = Targets();
  const auto it = targets.find(std::string(name));
  if (it == targets.end() || it->second.empty()) {
    Log::Warning(fmt::format("links: no address for \"{}\" in the settings; nothing opened", Shown(name)));
    return false;
  }
  return OpenLink(it->second);
}

}  // namespace Services
}  // namespace mimbelu
