#pragma once
// ScreenCapture: the finished frame as an image. A request made during a frame is answered at
// the end of that frame (after drawing, the interface included), as the share button needs:
//   ScreenCapture::Request([](std::shared_ptr<Texture> frame) { if (frame) ... });
//   ScreenCapture::CaptureScreenshot("/tmp/frame.png");   // .png, or .jpg/.jpeg
// Headless nothing draws: the request is answered with null (and CaptureScreenshot logs it).
// SaveImage writes any texture; rows are stored top-down in the file as image viewers expect.
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/render/Texture.h"

namespace mimbelu {

class ScreenCapture {
public:
  using Callback = std::function<void(std::shared_ptr<Texture>)>;
  static void Request(Callback done);
  static void CaptureScreenshot(const std::filesystem::path& file, int jpegQuality = 90);
  // PNG or JPEG by the file's extension; false with a log line when it cannot be written.
  static bool SaveImage(const Texture& image, const std::filesystem::path& file, int jpegQuality = 90);
  // Encodes to memory ("png" or "jpg"); empty on failure.
  static std::vector<uint8_t> Encode(const Texture& image, const std::string& format, int jpegQuality = 90);

  // ---- the renderer's side ----
  static bool Pending();
  // Hands the frame (null when nothing was drawn) to every pending request.
  static void Fulfil(const std::shared_ptr<Texture>& frame);
};

}  // namespace mimbelu
