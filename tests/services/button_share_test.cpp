// The share button: the frame drawn when it was pressed goes to the share service as a JPEG
// with the intent a phone needs; with nothing drawn, nothing is shared and the log says why.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/ScreenCapture.h"
#include "engine/services/ShareRecorder.h"
#include "services/ButtonShare.h"

namespace mimbelu {
namespace {

class ButtonShareTest : public ::testing::Test {
protected:
  void SetUp() override {
    share = std::make_shared<RecordingShare>();
    Services::SetShare(share);
  }
  void TearDown() override { Services::SetShare(nullptr); }
  std::shared_ptr<RecordingShare> share;
};

TEST_F(ButtonShareTest, TheFrameOfThePressIsSharedAsAJpeg) {
  Scene scene;
  auto* button = scene.CreateObject("BotonCompartir").AddComponent<ButtonShare>();
  scene.Frame(0.02f);
  button->OnClicked();
  EXPECT_TRUE(share->Shared().empty());  // not before the frame is finished
  auto frame = std::make_shared<Texture>(64, 32);
  ScreenCapture::Fulfil(frame);  // what the renderer does at the end of the frame
  ASSERT_EQ(share->Shared().size(), 1u);
  const SharedPicture& p = share->Shared()[0];
  EXPECT_EQ(p.intent.action, "android.intent.action.SEND");
  EXPECT_EQ(p.intent.extra, "android.intent.extra.STREAM");
  EXPECT_EQ(p.intent.mimeType, "image/jpeg");
  EXPECT_EQ(p.intent.chooserTitle, "Mimbelu");
  EXPECT_GT(p.bytes, 100u);
}

TEST_F(ButtonShareTest, ThroughItsBaseAndByNameAsTheSceneBindsIt) {
  Scene scene;
  auto* button = scene.CreateObject("BotonCompartir").AddComponent<ButtonShare>();
  scene.Frame(0.02f);
  RerAvozevedButonBase& base = *button;
  base.OnClicked();
  ScreenCapture::Fulfil(std::make_shared<Texture>(8, 8));
  EXPECT_EQ(share->Shared().size(), 1u);
  EXPECT_TRUE(CallMethod(*button, "OnClicked", {}));
  ScreenCapture::Fulfil(std::make_shared<Texture>(8, 8));
  EXPECT_EQ(share->Shared().size(), 2u);
  // The base button does nothing.
  auto* plain = scene.CreateObject("plain").AddComponent<RerAvozevedButonBase>();
  plain->OnClicked();
  EXPECT_FALSE(ScreenCapture::Pending());
}

TEST_F(ButtonShareTest, NothingDrawnNothingShared) {
  Scene scene;
  auto* button = scene.CreateObject("BotonCompartir").AddComponent<ButtonShare>();
  scene.Frame(0.02f);
  Log::Capture log;
  button->OnClicked();
  scene.Frame(0.02f);  // headless: the frame's end answers with no picture
  EXPECT_TRUE(share->Shared().empty());
  bool said = false;
  for (const LogLine& l : log.Lines()) said |= l.text.find("no picture shared") != std::string::npos;
  EXPECT_TRUE(said);
}

}  // namespace
}  // namespace mimbelu
