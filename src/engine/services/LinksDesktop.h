#pragma once
// DesktopLinks: opens a web page with the desktop's default handler for its scheme, through GIO
// (the handler the desktop's settings name for http and https). Only the windowed program
// installs it; nothing goes through a shell, and GIO starts the handler detached (reaped, its
// descriptors beyond the standard three closed). Where no handler is set up (a bare server),
// Open logs why and returns false.
#include "engine/services/Links.h"

namespace mimbelu {

class DesktopLinks final : public Links {
public:
  bool Open(const std::string& url) override;
};

}  // namespace mimbelu
