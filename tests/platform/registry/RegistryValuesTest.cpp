// The values file: written text reads back; damaged text is refused with the file and line.
#include <gtest/gtest.h>

#include "RegistryValues.h"

TEST(RegistryValues, DamagedFilesAreRefused) {
    const struct {
        const char* text;
        bool ok;
    } kCases[] = {
        {"", true},
        {"sz\tname\tdata\n", true},
        {"dword\tn\t0\n", true},
        {"sz\tname\tdata", false},
        {"sz\tname\n", false},
        {"bin\tname\tdata\n", false},
        {"dword\tn\t4294967296\n", false},
        {"dword\tn\t-1\n", false},
        {"dword\tn\t\n", false},
        {"sz\tn\tbad\\q\n", false},
        {"sz\tn\tbad\\x4\n", false},
        {"sz\tn\tbad\\xZZ\n", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        const Result<RegistryValues> values = ParseRegistryValues(c.text, "values");
        EXPECT_EQ(values.ok(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(values.error().code, ErrorCode::kDataLoss);
            // rfind with start position 0 only tests whether the message begins with this prefix.
            EXPECT_EQ(values.error().message.rfind("values: line 1: ", 0), 0u)
                << values.error().message;
        }
    }
}

TEST(RegistryValues, EveryByteRoundTrips) {
    RegistryValues values;
    std::string all;
    // All 256 byte values, including NUL, tab, newline and backslash, serve as both name and data,
    // so formatting has to escape every separator and parsing has to undo it exactly.
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    values[all] = all;
    // A dword is stored next to the string so both value types go through the same round trip.
    values["n"] = 7u;
    const Result<RegistryValues> back = ParseRegistryValues(FormatRegistryValues(values), "values");
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_EQ(back.value(), values);
}
