#pragma once
// Seconds as "mm:ss" (125 gives "02:05"). The game's own timers use GameTool::SecondsToMinute.
#include <string>

namespace el::Quorvan::QuorConverter {

std::string SecondsToMinutes(int timer);

}  // namespace el::Quorvan::QuorConverter
