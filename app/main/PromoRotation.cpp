// The promotion line's turning position.
#include "PromoRotation.h"

void CPromoRotation::Start(size_t count, uint64_t secondsSince1970) {
    // For example, with 5 entries and 1003 seconds the index becomes 1003 % 5 = 3. With 0 entries
    // the index keeps whatever value it had.
    if (count > 0) m_index = static_cast<size_t>(secondsSince1970 % count);
}

std::optional<size_t> CPromoRotation::Current(size_t count) {
    // Advance can move the index past the end, and the list can shrink, so the index wraps here:
    // with count 3, index 3 becomes 0. The count == 0 test comes first so that count - 1 cannot
    // wrap around.
    if (count == 0 || m_index > count - 1) m_index = 0;
    if (count == 0) return std::nullopt;
    return m_index;
}
