// The shared animation rig of AnimFixture.h: recorded calls, the event receiver, the recording
// behaviour and the Rig fixture.
#include "support/AnimFixture.h"

#include <fmt/format.h>

#include "engine/anim/StateBehaviourReflect.h"
#include "engine/core/Reflect.h"

namespace mimbelu {
namespace animtest {

// The list is one function-local static shared by event receivers and state behaviours, so it
// keeps the order in which their calls interleaved. It outlives each test, which is why Rig::SetUp
// clears it.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

std::vector<std::string> CallsStartingWith(const std::string& prefix) {
  std::vector<std::string> out;
  // rfind with position 0 can match only at the start: "Enter" takes "Enter A" but not
  // "Grita(Enter)".
  for (const auto& c : Calls())
    if (c.rfind(prefix, 0) == 0) out.push_back(c);
  return out;
}

void EventReceiver::Empieza() { Calls().push_back("Empieza"); }
void EventReceiver::Grita(std::string sonido) { Calls().push_back("Grita(" + sonido + ")"); }
void EventReceiver::Cuenta(int n) { Calls().push_back(fmt::format("Cuenta({})", n)); }
void EventReceiver::Mide(float f) { Calls().push_back(fmt::format("Mide({})", f)); }

namespace {
// For state A on layer 1 with label x, an entry reads "Enter A L1 [x]"; layer 0 and an empty label
// add nothing, leaving "Enter A".
std::string Line(const char* what, const RecordingBehaviour& b, int layer) {
  std::string s = fmt::format("{} {}", what, b.stateName());
  if (layer != 0) s += fmt::format(" L{}", layer);
  if (!b.label.empty()) s += " [" + b.label + "]";
  return s;
}
}  // namespace

void RecordingBehaviour::OnStateEnter(Animator& animator, int layer) {
  Calls().push_back(Line("Enter", *this, layer));
  // The call is recorded first, so the entry is in the list even though the animator is destroyed
  // inside its own callback.
  if (label == "destroy") DestroyImmediate(&animator);
}
void RecordingBehaviour::OnStateUpdate(Animator&, int layer) {
  if (logUpdates) Calls().push_back(Line("Update", *this, layer));
}
void RecordingBehaviour::OnStateExit(Animator&, int layer) { Calls().push_back(Line("Exit", *this, layer)); }

void Rig::SetUp() {
  Calls().clear();
  bebe = &scene.CreateObject("Bebe");
  cadera = &scene.CreateObject("Cadera", &bebe->transform()).transform();
  cabeza = &scene.CreateObject("Cabeza", cadera).transform();
  brazo = &scene.CreateObject("Brazo", &bebe->transform()).transform();
  bebe->AddComponent<EventReceiver>();
  an = bebe->AddComponent<Animator>();
}

std::shared_ptr<AnimatorController> Rig::Controller(const std::string& json) {
  std::vector<std::string> errors;
  auto c = AnimatorController::FromText(json, "test.json", &errors);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  return c;
}

void Rig::Start(const std::string& json, float dt) {
  an->SetController(Controller(json));
  scene.Frame(dt);
}

}  // namespace animtest

using animtest::EventReceiver;
using animtest::RecordingBehaviour;

// Each text name is given apart from its member, so renaming a method means changing both.
MIMBELU_REFLECT(EventReceiver) {
  r.Method("Empieza", &EventReceiver::Empieza);
  r.Method("Grita", &EventReceiver::Grita);
  r.Method("Cuenta", &EventReceiver::Cuenta);
  r.Method("Mide", &EventReceiver::Mide);
}

MIMBELU_REFLECT_BEHAVIOUR(RecordingBehaviour) {
  r.Field("label", &RecordingBehaviour::label);
  r.Field("logUpdates", &RecordingBehaviour::logUpdates);
}

}  // namespace mimbelu
