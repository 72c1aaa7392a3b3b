// The system's wall clock in seconds since 1970.
#include "Clock.h"

#include <ctime>

uint32_t CSystemClock::Now() const {
    return static_cast<uint32_t>(std::time(nullptr));
}
