#pragma once
// Share: a picture offered to the player's system the way a phone's share dialog is.
//
//   ShareIntent intent;                       // SEND, the STREAM extra, image/jpeg, "Mimbelu"
//   std::string file = Services::Share().ShareJpeg(intent, jpegBytes);   // "" when not shared
//   Services::SetShare(std::make_shared<DesktopShare>(PicturesDir(dataDir), true));  // the program
//
// The request keeps what a phone's backend needs (the intent's action, the extra that carries
// the picture, its MIME type and the chooser's title); the desktop writes the picture as a file
// the player can find and hands it to the desktop's default viewer. The current service is
// process-wide and never null; by default it is the recording double (ShareRecorder.h), which
// writes nothing. A backend never throws: what it cannot do, it logs.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mimbelu {

struct ShareIntent {
  std::string action = "android.intent.action.SEND";
  std::string extra = "android.intent.extra.STREAM";
  std::string mimeType = "image/jpeg";
  std::string chooserTitle = "Mimbelu";
};

class Share {
public:
  virtual ~Share() = default;
  // Shares one JPEG picture; answers where it went (a file path, or what the backend calls it),
  // empty when nothing was shared.
  virtual std::string ShareJpeg(const ShareIntent& intent, const std::vector<uint8_t>& jpeg) = 0;
};

namespace Services {
mimbelu::Share& Share();
std::shared_ptr<mimbelu::Share> SharePtr();
// nullptr restores a fresh recording double.
void SetShare(std::shared_ptr<mimbelu::Share> share);
}  // namespace Services

}  // namespace mimbelu
