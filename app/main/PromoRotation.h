// Which entry of the promotion list the promotion line shows, turning on every tick of timer 2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

/// The position of the promotion entry shown next.
class CPromoRotation {
public:
    /// At the window's start: with `count` entries, the position becomes `secondsSince1970`
    /// modulo `count`; with none it stays 0.
    void Start(size_t count, uint64_t secondsSince1970);
    /// The position to show now in a list of `count` entries, back at 0 when it lies beyond the
    /// end; nothing for an empty list (the line keeps its text).
    std::optional<size_t> Current(size_t count);
    /// After a tick has shown the entry: the next one.
    void Advance() { ++m_index; }
    size_t Index() const { return m_index; }

private:
    size_t m_index = 0;
};
