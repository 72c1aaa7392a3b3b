// What the file list's keys and the photo preview's clicks make of an album entry.
#pragma once

#include <cstdint>
#include <string>

/// The angle after a quarter turn: clockwise adds 90 and gives 0 (not the excess) from 360 on;
/// counter-clockwise subtracts 90 and adds 360 when the result is below 0. So 45 turns to 135 and
/// 315, and 315 clockwise gives 0.
int32_t TurnAngle(int32_t angle, bool clockwise);

/// The description the Insert key makes from an entry's path: the name after the last '/' (or
/// '\\'), cut before its last '.'; a name without '.' gives "". "Summer.beach.jpg" gives
/// "Summer.beach".
std::string DescriptionFromFileName(const std::string& path);
