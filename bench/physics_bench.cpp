// Cost of the physics step and of ray casts in a room-sized scene: 200 static colliders (floor
// tiles, walls, furniture) and 50 dynamic bodies (toys and pets) bouncing among them.
//
// Each figure has a baseline in the same run: the bare Bullet call on the same world, so the
// ratio is what our layer adds (transform sync, settings, contact events; mask and trigger
// filtering and hit resolution for rays).
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace mimbelu {
namespace {

constexpr int kStatic = 200;
constexpr int kDynamic = 50;
constexpr int kRays = 1000;

struct Room {
  Scene scene;
  std::vector<Rigidbody*> bodies;
  std::vector<glm::vec3> starts;

  Room() {
    scene.MakeActive();
    Random::InitState(7);
    // 10 x 10 floor tiles on "Ground"-like layer 11, 40 wall pieces on 8, 60 pieces of furniture.
    for (int i = 0; i < 100; ++i) {
      GameObject& go = scene.CreateObject("Suelo");
      go.layer = 11;
      go.transform().SetPosition({(i % 10) * 2.0f - 9, -0.5f, (i / 10) * 2.0f - 9});
      go.AddComponent<BoxCollider>()->size = {2, 1, 2};
    }
    for (int i = 0; i < 40; ++i) {
      GameObject& go = scene.CreateObject("Pared");
      go.layer = 8;
      const float t = (i % 10) * 2.0f - 9;
      const float side = (i / 10) % 2 ? 10.5f : -10.5f;
      go.transform().SetPosition(i < 20 ? glm::vec3(t, 1, side) : glm::vec3(side, 1, t));
      go.AddComponent<BoxCollider>()->size = i < 20 ? glm::vec3(2, 3, 1) : glm::vec3(1, 3, 2);
    }
    for (int i = 0; i < kStatic - 140; ++i) {
      GameObject& go = scene.CreateObject("Mueble");
      go.layer = 8;
      go.transform().SetPosition({Random::Range(-8.0f, 8.0f), 0.25f, Random::Range(-8.0f, 8.0f)});
      if (i % 2) go.AddComponent<BoxCollider>()->size = {0.6f, 0.5f, 0.6f};
      else go.AddComponent<CapsuleCollider>()->radius = 0.2f;
    }
    for (int i = 0; i < kDynamic; ++i) {
      GameObject& go = scene.CreateObject("Juguete");
      go.layer = 12;
      const glm::vec3 p(Random::Range(-7.0f, 7.0f), Random::Range(1.0f, 4.0f), Random::Range(-7.0f, 7.0f));
      go.transform().SetPosition(p);
      if (i % 2) go.AddComponent<SphereCollider>()->radius = 0.2f;
      else go.AddComponent<BoxCollider>()->size = glm::vec3(0.3f);
      bodies.push_back(go.AddComponent<Rigidbody>());
      starts.push_back(p);
    }
  }

  // Back to the start with fresh velocities, so every measured step has bodies in flight.
  void Reset() {
    for (size_t i = 0; i < bodies.size(); ++i) {
      bodies[i]->SetPosition(starts[i]);
      bodies[i]->SetVelocity({Random::Range(-3.0f, 3.0f), Random::Range(0.0f, 4.0f), Random::Range(-3.0f, 3.0f)});
      bodies[i]->WakeUp();
    }
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  Room room;
  PhysicsWorld& world = room.scene.System<PhysicsWorld>();
  int steps = 0;
  for (auto _ : state) {
    if (steps++ % 100 == 0) {
      state.PauseTiming();
      room.Reset();
      state.ResumeTiming();
    }
    world.FixedStep(0.02f);
  }
  state.counters["bodies"] = static_cast<double>(world.bodyCount());
  state.counters["colliders"] = static_cast<double>(world.colliderCount());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepBareBullet(benchmark::State& state) {
  Room room;
  PhysicsWorld& world = room.scene.System<PhysicsWorld>();
  world.FixedStep(0.02f);  // settings applied once, as our step would
  int steps = 0;
  for (auto _ : state) {
    if (steps++ % 100 == 0) {
      state.PauseTiming();
      room.Reset();
      world.SyncTransforms();
      state.ResumeTiming();
    }
    world.bullet().stepSimulation(0.02f, 0, 0.02f);
  }
}
BENCHMARK(BM_PhysicsStepBareBullet)->Unit(benchmark::kMicrosecond);

struct Rays {
  std::vector<Ray> rays;
  Rays() {
    Random::InitState(11);
    for (int i = 0; i < kRays; ++i) {
      if (i % 2) {  // straight down to the ground, as a dropped toy does
        rays.push_back(Ray{{Random::Range(-9.0f, 9.0f), 50, Random::Range(-9.0f, 9.0f)}, {0, -1, 0}});
      } else {  // from a camera corner across the room, as the pointer does
        const glm::vec3 target(Random::Range(-9.0f, 9.0f), 0, Random::Range(-9.0f, 9.0f));
        const glm::vec3 eye(0, 6, -14);
        rays.push_back(Ray{eye, glm::normalize(target - eye)});
      }
    }
  }
};

void BM_Raycast1000(benchmark::State& state) {
  Room room;
  room.scene.System<PhysicsWorld>().FixedStep(0.02f);
  const Rays rays;
  const uint32_t mask = LayerMask::Bit(11) | LayerMask::Bit(8);
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const Ray& r : rays.rays) {
      RaycastHit hit;
      hits += Physics::Raycast(r, hit, 1000, mask);
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
}
BENCHMARK(BM_Raycast1000)->Unit(benchmark::kMicrosecond);

void BM_Raycast1000BareBullet(benchmark::State& state) {
  Room room;
  PhysicsWorld& world = room.scene.System<PhysicsWorld>();
  world.FixedStep(0.02f);
  const Rays rays;
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const Ray& r : rays.rays) {
      // The same short segment our cast ends up testing, without masks or resolution.
      const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
      const glm::vec3 e = r.GetPoint(60);
      const btVector3 to(e.x, e.y, e.z);
      btCollisionWorld::ClosestRayResultCallback cb(from, to);
      world.bullet().rayTest(from, to, cb);
      hits += cb.hasHit();
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
}
BENCHMARK(BM_Raycast1000BareBullet)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mimbelu
