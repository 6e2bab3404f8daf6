/*
 * Collects requests for the finished frame in one list shared by the whole program, answers them
 * together, and turns textures into image files. CaptureScreenshot is a Request whose callback
 * calls SaveImage, which picks the format from the extension and gets the bytes from Encode.
 * Fulfil empties the list, whether a renderer calls it with a frame or CaptureSystem calls it with
 * null.
 */
#include "engine/render/ScreenCapture.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <vector>
#include <fmt/format.h>
#include <stb/stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"

namespace mimbelu {
namespace {

std::vector<ScreenCapture::Callback>& Requests() {
  static std::vector<ScreenCapture::Callback> r;
  return r;
}

// Answers the requests at the end of every frame; the GL renderer (order 1000) has grabbed the
// frame by then, headless it answers with null.
class CaptureSystem : public SceneSystem {
public:
  int order() const override { return 1100; }
  void EndOfFrame() override {
    if (ScreenCapture::Pending()) ScreenCapture::Fulfil(nullptr);
  }
};

// The stb writers deliver their output in pieces through this callback, so it appends; context is
// the vector passed as &out in Encode.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* b = static_cast<const uint8_t*>(data);
  out->insert(out->end(), b, b + size);
}

}  // namespace

void ScreenCapture::Request(Callback done) {
  if (!done) return;
  Requests().push_back(std::move(done));
  // Asks the active scene for the system that answers leftovers. With no active scene the request
  // just waits in the list.
  if (Scene* s = Scene::Active()) s->System<CaptureSystem>();
}

void ScreenCapture::CaptureScreenshot(const std::filesystem::path& file, int jpegQuality) {
  Request([file, jpegQuality](std::shared_ptr<Texture> frame) {
    if (!frame) {
      Log::Warning(fmt::format("Screenshot {}: nothing is drawn without a window", file.string()));
      return;
    }
    if (SaveImage(*frame, file, jpegQuality)) Log::Message(fmt::format("Screenshot saved to {}", file.string()));
  });
}

bool ScreenCapture::Pending() { return !Requests().empty(); }

void ScreenCapture::Fulfil(const std::shared_ptr<Texture>& frame) {
  // The list is moved out before any callback runs: a callback that calls Request then adds to the
  // emptied shared list and does not disturb the one being walked.
  auto list = std::move(Requests());
  Requests().clear();
  for (auto& cb : list) Scene::Guard("screen capture", nullptr, [&] { cb(frame); });
}

// The format is matched exactly, in lower case without a dot; any other name leaves ok at 0 and
// gives an empty result.
std::vector<uint8_t> ScreenCapture::Encode(const Texture& image, const std::string& format, int jpegQuality) {
  std::vector<uint8_t> out;
  const int w = image.width(), h = image.height();
  if (w <= 0 || h <= 0 || image.pixels().size() < static_cast<size_t>(w) * h * 4) return out;
  // Texture rows run bottom-up; image files top-down.
  std::vector<uint8_t> flipped(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    std::copy_n(image.pixels().data() + static_cast<size_t>(h - 1 - y) * w * 4, static_cast<size_t>(w) * 4,
                flipped.data() + static_cast<size_t>(y) * w * 4);
  int ok = 0;
  if (format == "png") {
    ok = stbi_write_png_to_func(&AppendBytes, &out, w, h, 4, flipped.data(), w * 4);
  } else if (format == "jpg" || format == "jpeg") {
    // JPEG has no alpha: drop it rather than let the encoder guess.
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    // Steps 4 bytes in the source and 3 in the target: pixel 2 goes from offset 8 to offset 6.
    for (size_t i = 0, j = 0; i < flipped.size(); i += 4, j += 3) std::copy_n(&flipped[i], 3, &rgb[j]);
    ok = stbi_write_jpg_to_func(&AppendBytes, &out, w, h, 3, rgb.data(), std::clamp(jpegQuality, 1, 100));
  }
  // A failed writer may already have appended some bytes; they are dropped so that empty means
  // failure.
  if (!ok) out.clear();
  return out;
}

bool ScreenCapture::SaveImage(const Texture& image, const std::filesystem::path& file, int jpegQuality) {
  std::string ext = file.extension().string();
  // Makes "Shot.JPG" work like "shot.jpg". The unsigned char parameter matters because tolower is
  // undefined for negative char values.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (!ext.empty()) ext.erase(0, 1);
  if (ext != "png" && ext != "jpg" && ext != "jpeg") {
    Log::Error(fmt::format("Screenshot {}: use a .png, .jpg or .jpeg name", file.string()));
    return false;
  }
  // Encoding comes before the file is opened, so a failed encode does not truncate an existing
  // file.
  const auto bytes = Encode(image, ext, jpegQuality);
  if (bytes.empty()) {
    Log::Error(fmt::format("Screenshot {}: the image could not be encoded", file.string()));
    return false;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Also catches a file that could not be opened, since writing to such a stream leaves it failed.
  if (!out) {
    Log::Error(fmt::format("Screenshot {}: cannot write the file", file.string()));
    return false;
  }
  return true;
}

MIMBELU_STATIC_RESET(ScreenCapture) { Requests().clear(); }

}  // namespace mimbelu
