/*
 * Keeps process-wide settings in file-local variables behind static functions; the quit flag is
 * atomic, so one thread can raise it while another polls it, whereas the path and the headless
 * flag have no such protection.
 */
#include "engine/core/Application.h"

#include <atomic>

namespace mimbelu {
namespace {
std::atomic<bool> g_quit{false};
std::filesystem::path g_dataPath = std::filesystem::temp_directory_path() / "mimbelu";
bool g_headless = false;
}  // namespace

void Application::Quit() { g_quit = true; }
bool Application::QuitRequested() { return g_quit; }
void Application::ClearQuit() { g_quit = false; }
// Returns a reference, so a later SetPersistentDataPath changes what its holder sees.
const std::filesystem::path& Application::persistentDataPath() { return g_dataPath; }
void Application::SetPersistentDataPath(const std::filesystem::path& dir) { g_dataPath = dir; }
std::string Application::version() { return MIMBELU_VERSION; }
bool Application::isHeadless() { return g_headless; }
void Application::SetHeadless(bool headless) { g_headless = headless; }

}  // namespace mimbelu
