#pragma once
// What the runner answers about the item on the pointer (`carried`, and `take` after taking):
//   "<itemId> object=<path> layer=<layer name>"; "<itemId> object=none layer=none" while an item
//   with nothing to show is current; "none" when nothing is carried or there is no controller.
#include <string>

namespace mimbelu {

std::string CarriedAnswer();

}  // namespace mimbelu
