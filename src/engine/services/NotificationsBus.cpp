// The freedesktop notification service over GDBus: the only file of the backend that sees GLib.
#include <sys/stat.h>

#include <gio/gio.h>

#include "engine/services/NotificationsDesktop.h"

namespace mimbelu {
namespace {

// GVariant strings must be UTF-8: anything else is mended, never passed on.
std::string ValidUtf8(const std::string& text) {
  gchar* valid = g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size()));
  std::string out(valid);
  g_free(valid);
  return out;
}

std::string TakeMessage(GError* error) {
  std::string message = error && error->message ? error->message : "unknown error";
  if (error) g_error_free(error);
  return message;
}

}  // namespace

std::string SessionBusAddressFrom(const char* busAddress, const char* runtimeDir) {
  if (busAddress && *busAddress) return busAddress;
  if (!runtimeDir || !*runtimeDir) return {};
  const std::string socket = std::string(runtimeDir) + "/bus";
  struct stat st{};
  if (::stat(socket.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return {};
  gchar* escaped = g_dbus_address_escape_value(socket.c_str());
  std::string address = std::string("unix:path=") + escaped;
  g_free(escaped);
  return address;
}

std::string SessionBusAddress() {
  return SessionBusAddressFrom(g_getenv("DBUS_SESSION_BUS_ADDRESS"), g_getenv("XDG_RUNTIME_DIR"));
}

std::string NotificationBodyText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

bool ShowOnSessionBus(const std::string& address, const Notification& n, std::string& why) {
  if (address.empty()) {
    why = "no session bus: DBUS_SESSION_BUS_ADDRESS is not set and there is no $XDG_RUNTIME_DIR/bus";
    return false;
  }
  GError* error = nullptr;
  // A connection of our own to the given address: g_bus_get would start a bus ("autolaunch")
  // where there is none, and its shared connection ends the program when the bus goes away.
  GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (!bus) {
    why = "cannot reach the session bus: " + TakeMessage(error);
    return false;
  }
  g_dbus_connection_set_exit_on_close(bus, FALSE);
  const std::string title = ValidUtf8(n.title);
  const std::string body = NotificationBodyText(ValidUtf8(n.text));
  // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout):
  // no icon, actions or hints, the server's own timeout.
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
      "Notify",
      g_variant_new("(susss@as@a{sv}i)", "Mimbelu", 0u, "", title.c_str(), body.c_str(),
                    g_variant_new_strv(nullptr, 0), g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0), -1),
      G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
  bool ok = reply != nullptr;
  if (reply) g_variant_unref(reply);
  else why = "the notification service did not take it: " + TakeMessage(error);
  g_dbus_connection_close_sync(bus, nullptr, nullptr);
  g_object_unref(bus);
  return ok;
}

}  // namespace mimbelu
