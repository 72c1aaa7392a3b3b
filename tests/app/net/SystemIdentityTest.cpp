// The system fields of the ping: locale names as language identifiers, kernel releases.
#include <gtest/gtest.h>

#include "SystemIdentity.h"

TEST(SystemIdentityTest, LocaleNamesGiveWindowsLanguageIds) {
    struct Case {
        const char* locale;
        uint32_t id;
    };
    // Empty, C and POSIX give 1033; the codeset and @ modifier are ignored, a region without its
    // own entry takes its language's value, as de_BE takes de_DE's 1031, and an unknown language
    // gives kUnmappedLanguageId.
    const Case cases[] = {
        {"", 1033},
        {"C", 1033},
        {"POSIX", 1033},
        {"C.UTF-8", 1033},
        {"en_US.UTF-8", 1033},
        {"en_GB.UTF-8", 2057},
        {"en", 1033},
        {"de_DE.UTF-8", 1031},
        {"de_CH.UTF-8", 2055},
        {"de_AT@euro", 3079},
        {"fr_CA", 3084},
        {"pt_BR.UTF-8", 1046},
        {"pt_PT.UTF-8", 2070},
        {"ja_JP.eucJP", 1041},
        {"zh_TW.Big5", 1028},
        {"zh_CN.GB2312", 2052},
        {"ru", 1049},
        {"es_ES.UTF-8", 3082},
        {"de_BE.UTF-8", 1031},
        {"xx_YY.UTF-8", kUnmappedLanguageId},
        {"tlh", kUnmappedLanguageId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(WindowsLanguageId(c.locale), c.id);
    }
}

TEST(SystemIdentityTest, KernelReleaseGivesMajorAndMinor) {
    struct Case {
        const char* release;
        uint32_t major;
        uint32_t minor;
    };
    const Case cases[] = {
        {"6.1.0-18-amd64", 6, 1},
        {"5.15.153.1-microsoft-standard-WSL2", 5, 15},
        {"4.19", 4, 19},
        {"6", 6, 0},
        {"", 0, 0},
        {"weird", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.release);
        // Both outputs start at 99, so each case shows that every release, even an empty or
        // non-numeric one, overwrites them, with 0 for a missing part.
        uint32_t major = 99;
        uint32_t minor = 99;
        ParseKernelRelease(c.release, major, minor);
        EXPECT_EQ(major, c.major);
        EXPECT_EQ(minor, c.minor);
    }
}

TEST(SystemIdentityTest, ThisSystemTakesTheLanguageFromTheEnvironment) {
    ::setenv("LC_ALL", "de_CH.UTF-8", 1);
    EXPECT_EQ(GetSystemIdentity().languageId, 2055u);
    ::setenv("LC_ALL", "", 1);
    ::setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
    EXPECT_EQ(GetSystemIdentity().languageId, 1036u);
    ::unsetenv("LC_MESSAGES");
    ::unsetenv("LC_ALL");
    ::setenv("LANG", "it_IT.UTF-8", 1);
    const SystemIdentity system = GetSystemIdentity();
    EXPECT_EQ(system.languageId, 1040u);
    // Only a nonzero major is checked, since the running kernel's release varies from system to
    // system.
    EXPECT_GT(system.majorVersion, 0u);
}
