#include "engine/resources/SceneLoad.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <utility>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/PrefabBuild.h"
#include "engine/resources/Preload.h"
#include "engine/resources/Resources.h"

namespace mimbelu {

namespace {

std::vector<std::string>& BuildList() {
  static std::vector<std::string> scenes;
  return scenes;
}

std::vector<std::function<void()>>& FirstWork() {
  static std::vector<std::function<void()>> work;
  return work;
}

SceneLoadPacing& CurrentPacing() {
  static SceneLoadPacing pacing;
  return pacing;
}

// Loads whose scene is ready to take over (or that failed), waiting for the frame's owner.
std::vector<std::shared_ptr<SceneLoad>>& Settled() {
  static std::vector<std::shared_ptr<SceneLoad>> settled;
  return settled;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// What each kind of piece costs, in the time one component's fields take to set (about 20 us
// in the start-up benchmark): reading the scene's prefab files, a platform piece (an item's
// photograph), a drawn sound or texture, waking the whole tree.
constexpr double kPrefabWeight = 400;
constexpr double kFirstWorkWeight = 500;
constexpr double kAssetWeight = 150;
constexpr double kFieldsWeight = 1;
constexpr double kWakeWeight = 60;

}  // namespace

MIMBELU_STATIC_RESET(SceneLoad) { Settled().clear(); }

// The running scene's share of its loads: their pieces run after it has drawn.
class SceneLoadRunner : public SceneSystem {
public:
  std::vector<std::shared_ptr<SceneLoad>> loads;
  // Asked for during this frame: its screen goes up before the first piece holds it back.
  std::vector<std::shared_ptr<SceneLoad>> asked;

  int order() const override { return 1000; }  // after the screen capture of the frame

  void EndOfFrame() override {
    const SceneLoadPacing pacing = CurrentPacing();
    for (size_t i = 0; i < loads.size();) {
      SceneLoad& load = *loads[i];
      // A load finished last frame has had its full bar drawn in this one: it settles now.
      if (load.isDone()) {
        Settled().push_back(std::move(loads[i]));
        loads.erase(loads.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      if (pacing.piecesPerFrame > 0) {
        for (int n = 0; n < pacing.piecesPerFrame && load.StepPiece(); ++n) {
        }
      } else {
        load.Step(pacing.budget);
      }
      ++i;
    }
    loads.insert(loads.end(), asked.begin(), asked.end());
    asked.clear();
  }
};

SceneLoad::SceneLoad(std::string prefab) : prefabPath_(std::move(prefab)) {}
SceneLoad::~SceneLoad() = default;

void SceneLoad::SetBuildScenes(std::vector<std::string> prefabs) { BuildList() = std::move(prefabs); }
const std::vector<std::string>& SceneLoad::BuildScenes() { return BuildList(); }
void SceneLoad::SetPacing(SceneLoadPacing pacing) { CurrentPacing() = pacing; }
void SceneLoad::SetFirstWork(std::vector<std::function<void()>> pieces) { FirstWork() = std::move(pieces); }
SceneLoadPacing SceneLoad::Pacing() { return CurrentPacing(); }

std::shared_ptr<SceneLoad> SceneLoad::LoadSceneAsync(int index) {
  const auto& list = BuildList();
  const bool known = index >= 0 && static_cast<size_t>(index) < list.size();
  auto load = std::make_shared<SceneLoad>(known ? list[static_cast<size_t>(index)] : std::string());
  Scene* running = Scene::Active();
  if (!known) {
    load->Fail(fmt::format("there is no scene {} in the build's list of {}", index, list.size()));
  } else if (!running) {
    load->Fail(fmt::format("the scene {} cannot load: no scene is running", load->prefabPath_));
  }
  if (load->failed()) {
    Settled().push_back(load);
    return load;
  }
  running->System<SceneLoadRunner>().asked.push_back(load);
  return load;
}

std::shared_ptr<SceneLoad> SceneLoad::TakeSettled() {
  auto& settled = Settled();
  if (settled.empty()) return nullptr;
  auto load = std::move(settled.front());
  settled.erase(settled.begin());
  return load;
}

float SceneLoad::progress() const {
  if (phase_ == Phase::kDone && !failed_) return 1.0f;
  return static_cast<float>(std::min(1.0, weightDone_ / weightKnown_));
}

void SceneLoad::Fail(std::string why) {
  failed_ = true;
  error_ = std::move(why);
  phase_ = Phase::kDone;
  build_.reset();
  scene_.reset();
  Log::Error(error_);
}

void SceneLoad::Plan() {
  for (auto& work : std::exchange(FirstWork(), {}))
    pieces_.push_back({Piece::kWork, {}, std::move(work), kFirstWorkWeight});
  std::set<std::string> made;
  for (size_t i = 0; i < build_->componentCount(); ++i) {
    for (std::string& path : build_->GeneratedPaths(i))
      if (made.insert(path).second) pieces_.push_back({Piece::kAsset, std::move(path), {}, kAssetWeight});
    pieces_.push_back({Piece::kFields, {}, {}, kFieldsWeight});
  }
  pieces_.push_back({Piece::kWake, {}, {}, kWakeWeight});
  // Everything the load will do is known from here on: the bar never moves back.
  known_ = 1 + pieces_.size();
  weightKnown_ = kPrefabWeight;
  for (const Piece& p : pieces_) weightKnown_ += p.weight;
}

bool SceneLoad::StepPiece() {
  if (phase_ == Phase::kDone) return false;
  const auto start = std::chrono::steady_clock::now();
  const auto took = [&start] { return Seconds(std::chrono::steady_clock::now() - start); };
  if (phase_ == Phase::kPrefab) {
    std::string why;
    auto prefab = std::dynamic_pointer_cast<const Prefab>(Resources::TryLoad(typeid(Prefab), prefabPath_, why));
    if (!prefab) {
      Fail(prefabPath_.empty() ? std::string("a scene load was asked for without a prefab path")
                               : fmt::format("the scene {} did not load: {}", prefabPath_, why));
      return false;
    }
    prefabAsset_ = prefab;
    scene_ = std::make_unique<Scene>();
    build_ = std::make_unique<PrefabBuild>(prefab, *scene_);
    weightKnown_ = kPrefabWeight;
    Plan();
    phase_ = Phase::kBuild;
    times_.prefab += took();
    ++done_;
    weightDone_ = kPrefabWeight;
    return true;
  }
  const Piece& piece = pieces_[next_++];
  switch (piece.kind) {
    case Piece::kWork:
      Scene::Guard("a first piece of the load", nullptr, piece.work);
      times_.firstWork += took();
      ++times_.firstWorkPieces;
      break;
    case Piece::kAsset: {
      std::string why;
      // A path that does not make its asset is reported by the field that names it, as always.
      PreloadGenerated(piece.path, why);
      times_.assets += took();
      ++times_.assetPieces;
      break;
    }
    case Piece::kFields:
      build_->SetFields(1);
      times_.fields += took();
      ++times_.fieldPieces;
      break;
    case Piece::kWake: {
      // Awake finds the new scene's collaborators by tag: the new scene is the one looked in.
      Scene* previous = Scene::Active();
      scene_->MakeActive();
      build_->Finish();
      build_.reset();
      if (previous) previous->MakeActive();
      times_.wake += took();
      break;
    }
  }
  ++done_;
  weightDone_ += piece.weight;
  if (next_ >= pieces_.size()) phase_ = Phase::kDone;
  return phase_ != Phase::kDone;
}

bool SceneLoad::Step(double seconds) {
  const auto start = std::chrono::steady_clock::now();
  while (StepPiece())
    if (Seconds(std::chrono::steady_clock::now() - start) >= seconds) return true;
  return false;
}

void SceneLoad::Finish() {
  while (StepPiece()) {
  }
}

std::unique_ptr<Scene> SceneLoad::TakeScene() {
  if (phase_ != Phase::kDone || failed_) return nullptr;
  return std::move(scene_);
}

}  // namespace mimbelu
