// The wall clock of the usage ping, behind an interface tests replace.
#pragma once

#include <cstdint>

/// Seconds since 1 January 1970 (UTC).
class IClock {
public:
    virtual ~IClock() = default;
    /// The current time, truncated to 32 bits as the ping time is stored.
    virtual uint32_t Now() const = 0;
};

/// The system's clock.
class CSystemClock final : public IClock {
public:
    uint32_t Now() const override;
};
