#pragma once
// SIGHUP, SIGINT and SIGTERM end the program through its normal shutdown (so the store is saved)
// instead of killing it on the spot. The handler only records the signal; the main loop and the
// scenario runner look at it between frames and commands.
//
//   QuitSignals::Install();                       // before the window opens: SDL keeps ours
//   while (!QuitSignals::Received()) ...
//   return QuitSignals::ExitCode(code);           // 128 + the signal after one, as shells report it
namespace mimbelu {

class QuitSignals {
public:
  static void Install();
  // The signal that arrived first, or 0.
  static int Received();
  static int ExitCode(int normalCode);
  // "SIGHUP", "SIGINT", "SIGTERM".
  static const char* Name(int signal);
};

}  // namespace mimbelu
