/*
 * Hands a web address to GIO's default handler and logs the outcome, checking the address first
 * with the same IsWebLink the front uses.
 */
#include "engine/services/LinksDesktop.h"

#include <fmt/format.h>
#include <gio/gio.h>

#include "engine/core/Log.h"

namespace mimbelu {

bool DesktopLinks::Open(const std::string& url) {
  // The front checked it already; a backend called directly checks again.
  if (!IsWebLink(url)) {
    Log::Warning("links: the desktop opens only http and https addresses; not opened");
    return false;
  }
  // GIO fills this only on failure, and the caller then owns it, hence the free on that path.
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) {
    Log::Warning(fmt::format("links: the desktop could not open {}: {}", url,
                             error && error->message ? error->message : "no handler"));
    if (error) g_error_free(error);
    return false;
  }
  Log::Message("links: opened " + url);
  return true;
}

}  // namespace mimbelu
