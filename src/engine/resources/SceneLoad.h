#pragma once
// Loading a scene in pieces while the running scene keeps drawing: what a loading screen holds.
//
//   SceneLoad::SetBuildScenes({"prefabs/loader", "prefabs/main"});   // the build's scene list
//   // in a component of the running scene (the loading screen):
//   loadOp = SceneLoad::LoadSceneAsync(1);
//   void Update() override { barra->SetValue(loadOp->progress() * 100); }
//   // whoever runs the frames, after each one:
//   if (auto settled = SceneLoad::TakeSettled()) { ... settled->TakeScene() ... }
//
// The work of a load, one piece at a time: reading the prefab and making its objects and
// components (one piece; from here on all the work is known); the platform's first work
// (SetFirstWork), a piece each; then, component by component, each procedural asset its fields
// name (a piece each: the synthesized sounds and drawn textures are most of a start, and a list
// of ten songs is ten pieces, not one) and its fields (a piece); last, waking the tree (Awake,
// OnEnable: one piece, with the new scene active). The new scene's first frame (Start) is its own.
//
// progress() is the work done over the work known, from 0 to 1, each piece weighed by what its
// kind costs (a drawn sound some hundred times one component's fields, as the start-up benchmark
// measures them), so the bar moves at an even pace; it never goes back.
//
// The running scene gives its loads a slice of each frame after drawing (its EndOfFrame): pieces
// until `budget` seconds have passed, at least one, or exactly `piecesPerFrame` of them, from the
// frame after the one that asked for the load (so the loading screen shows before any work). When the
// last piece is done the load waits one more frame, so the full bar is drawn, and then it is
// settled: TakeSettled() hands it to the frame's owner once, who puts the new scene in place of
// the running one (HandOverScene). A prefab that does not load fails the load with one error line;
// it settles as failed() and the running scene stays as it is.
//
// Loads run on the main thread (GL objects and the components' Awake need it); a piece is never
// cut short, so a frame lasts at least the longest piece.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mimbelu {

class Prefab;
class PrefabBuild;
class Scene;

struct SceneLoadPacing {
  // Seconds of pieces after each frame of the running scene: about two frames of a 60 Hz display,
  // so a loading screen drawn by a slow GPU still spends most of the start loading.
  double budget = 1.0 / 30.0;
  int piecesPerFrame = 0;  // > 0: exactly this many a frame instead (the same bar everywhere)
};

// Seconds spent in each kind of piece, for the start-up benchmark.
struct SceneLoadTimes {
  double prefab = 0, firstWork = 0, assets = 0, fields = 0, wake = 0;
  int firstWorkPieces = 0, assetPieces = 0, fieldPieces = 0;
};

class SceneLoad {
public:
  explicit SceneLoad(std::string prefab);
  ~SceneLoad();
  SceneLoad(const SceneLoad&) = delete;
  SceneLoad& operator=(const SceneLoad&) = delete;

  // The scenes of the build by index, as prefab paths.
  static void SetBuildScenes(std::vector<std::string> prefabs);
  static const std::vector<std::string>& BuildScenes();
  // Pieces of the platform's own start-up that the next load runs first, right after reading
  // its prefab (the window's item pictures, photographed one a piece), so they move its bar too.
  static void SetFirstWork(std::vector<std::function<void()>> pieces);
  // How the running scene paces the loads it runs from now on.
  static void SetPacing(SceneLoadPacing pacing);
  static SceneLoadPacing Pacing();

  // Starts loading the build's scene `index` beside the active scene, which runs its pieces. An
  // unknown index, or no active scene, gives a load that has already failed (with an error line).
  static std::shared_ptr<SceneLoad> LoadSceneAsync(int index);
  // A load of the running scene that is settled (built and its full bar drawn, or failed), once;
  // null when none is. Call it between frames.
  static std::shared_ptr<SceneLoad> TakeSettled();

  const std::string& prefab() const { return prefabPath_; }
  float progress() const;
  size_t piecesDone() const { return done_; }
  size_t piecesKnown() const { return known_; }
  bool isDone() const { return phase_ == Phase::kDone; }
  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }
  const SceneLoadTimes& times() const { return times_; }

  // Runs one piece; false once nothing is left.
  bool StepPiece();
  // Runs pieces for up to `seconds` (at least one); false once nothing is left.
  bool Step(double seconds);
  // Runs every piece left.
  void Finish();
  // The built scene, once (null before it is built, after a failure, or when taken).
  std::unique_ptr<Scene> TakeScene();

private:
  friend class SceneLoadRunner;
  enum class Phase { kPrefab, kBuild, kDone };
  struct Piece {
    enum Kind { kWork, kAsset, kFields, kWake } kind;
    std::string path;  // of the asset
    std::function<void()> work;
    double weight = 1;
  };
  void Fail(std::string why);
  void Plan();

  std::string prefabPath_;
  Phase phase_ = Phase::kPrefab;
  std::shared_ptr<const Prefab> prefabAsset_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<PrefabBuild> build_;  // declared after scene_: it goes first
  std::vector<Piece> pieces_;
  size_t next_ = 0;
  size_t done_ = 0;
  size_t known_ = 1;  // the prefab piece; the rest is known once it is done
  double weightDone_ = 0, weightKnown_ = 1;
  bool failed_ = false;
  std::string error_;
  SceneLoadTimes times_;
};

}  // namespace mimbelu
