#include "engine/services/Share.h"

#include "engine/services/ShareRecorder.h"

namespace mimbelu::Services {
namespace {

std::shared_ptr<mimbelu::Share>& Current() {
  // Never destroyed: a capture answered during exit must still find a service.
  static auto* const current = new std::shared_ptr<mimbelu::Share>(std::make_shared<RecordingShare>());
  return *current;
}

}  // namespace

mimbelu::Share& Share() { return *Current(); }

std::shared_ptr<mimbelu::Share> SharePtr() { return Current(); }

void SetShare(std::shared_ptr<mimbelu::Share> share) {
  Current() = share ? std::move(share) : std::make_shared<RecordingShare>();
}

}  // namespace mimbelu::Services
