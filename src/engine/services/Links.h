#pragma once
// Links: web pages opened outside the game with the desktop's own handler (a browser).
//
//   Services::SetLinkTargets({{"pilvo", "https://pilvo.com/"}});  // the program, from its settings
//   Services::OpenLinkTarget("pilvo");            // the game names a target, never a URL
//   Services::OpenLink("https://pilvo.com/");     // checked: only http and https reach the backend
//   Services::SetLinks(std::make_shared<DesktopLinks>());   // the windowed program only
//
// The current service is process-wide and never null. By default it is the recording double
// (LinksRecorder.h), which opens nothing: tests and the scenario runner read what the game asked
// for from it. Anything that is not a plain http(s) URL (file:, javascript:, a command, a text
// with spaces or control characters) is refused with a log line before any backend sees it.
// A backend never throws and never stops the game: what it cannot do, it logs.
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace mimbelu {

class Links {
public:
  virtual ~Links() = default;
  // Opens a URL that IsWebLink accepted; false when it could not (the reason is logged).
  virtual bool Open(const std::string& url) = 0;
};

// "http://host..." or "https://host..." (scheme in any case), a host, and no byte below 0x21,
// no DEL and no backslash anywhere.
bool IsWebLink(std::string_view url);

namespace Services {
mimbelu::Links& Links();
std::shared_ptr<mimbelu::Links> LinksPtr();
// nullptr restores a fresh recording double.
void SetLinks(std::shared_ptr<mimbelu::Links> links);

// Checks the URL and passes it to the service; false (logged) when refused or not opened.
bool OpenLink(std::string_view url);

// The named link targets (from the platform's settings); a target opens its URL through OpenLink.
void SetLinkTargets(std::map<std::string, std::string> targets);
const std::map<std::string, std::string>& LinkTargets();
// False (logged) for a target that has no URL, or whose URL is refused.
bool OpenLinkTarget(std::string_view name);
}  // namespace Services

}  // namespace mimbelu
