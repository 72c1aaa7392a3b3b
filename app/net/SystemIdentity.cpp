// The system's language as a Windows-style language identifier, and the kernel's version.
#include "SystemIdentity.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <string>

namespace {

// One row of a lookup table: a locale tag as it appears before any codeset, and the Windows-style
// identifier it maps to.
struct LanguageCode {
    std::string_view name;  ///< "de" or "de_CH"
    uint32_t id;
};

// Language and region pairs whose identifier is not the language's default form.
constexpr LanguageCode kRegionIds[] = {
    {"ar_IQ", 0x0801}, {"ar_EG", 0x0C01}, {"ar_MA", 0x1801}, {"ar_AE", 0x3801}, {"de_CH", 0x0807},
    {"de_AT", 0x0C07}, {"de_LU", 0x1007}, {"de_LI", 0x1407}, {"en_GB", 0x0809}, {"en_AU", 0x0C09},
    {"en_CA", 0x1009}, {"en_NZ", 0x1409}, {"en_IE", 0x1809}, {"en_ZA", 0x1C09}, {"en_IN", 0x4009},
    {"en_SG", 0x4809}, {"es_MX", 0x080A}, {"es_AR", 0x2C0A}, {"es_CL", 0x340A}, {"es_CO", 0x240A},
    {"es_US", 0x540A}, {"fr_BE", 0x080C}, {"fr_CA", 0x0C0C}, {"fr_CH", 0x100C}, {"fr_LU", 0x140C},
    {"it_CH", 0x0810}, {"nl_BE", 0x0813}, {"pt_PT", 0x0816}, {"sv_FI", 0x081D}, {"zh_TW", 0x0404},
    {"zh_HK", 0x0C04}, {"zh_SG", 0x1004}, {"zh_MO", 0x1404}, {"nn_NO", 0x0814}, {"sr_RS", 0x241A},
    {"bs_BA", 0x141A},
};

// Each language's default form.
constexpr LanguageCode kLanguageIds[] = {
    {"af", 0x0436}, {"ar", 0x0401}, {"be", 0x0423}, {"bg", 0x0402}, {"bs", 0x141A}, {"ca", 0x0403},
    {"cs", 0x0405}, {"cy", 0x0452}, {"da", 0x0406}, {"de", 0x0407}, {"el", 0x0408}, {"en", 0x0409},
    {"es", 0x0C0A}, {"et", 0x0425}, {"eu", 0x042D}, {"fa", 0x0429}, {"fi", 0x040B}, {"fo", 0x0438},
    {"fr", 0x040C}, {"ga", 0x083C}, {"gl", 0x0456}, {"gu", 0x0447}, {"he", 0x040D}, {"hi", 0x0439},
    {"hr", 0x041A}, {"hu", 0x040E}, {"hy", 0x042B}, {"id", 0x0421}, {"is", 0x040F}, {"it", 0x0410},
    {"ja", 0x0411}, {"ka", 0x0437}, {"kk", 0x043F}, {"kn", 0x044B}, {"ko", 0x0412}, {"lt", 0x0427},
    {"lv", 0x0426}, {"mk", 0x042F}, {"mn", 0x0450}, {"mr", 0x044E}, {"ms", 0x043E}, {"mt", 0x043A},
    {"nb", 0x0414}, {"nl", 0x0413}, {"nn", 0x0814}, {"no", 0x0414}, {"pa", 0x0446}, {"pl", 0x0415},
    {"pt", 0x0416}, {"ro", 0x0418}, {"ru", 0x0419}, {"sk", 0x041B}, {"sl", 0x0424}, {"sq", 0x041C},
    {"sr", 0x241A}, {"sv", 0x041D}, {"sw", 0x0441}, {"ta", 0x0449}, {"te", 0x044A}, {"th", 0x041E},
    {"tr", 0x041F}, {"uk", 0x0422}, {"ur", 0x0420}, {"uz", 0x0443}, {"vi", 0x042A}, {"zh", 0x0804},
};

// Scans the table in order and gives the first entry whose name equals `name` exactly, case
// included, or nullptr when none does.
template <size_t N>
const LanguageCode* Find(const LanguageCode (&table)[N], std::string_view name) {
    for (const LanguageCode& code : table) {
        if (code.name == name) return &code;
    }
    return nullptr;
}

// Reads at most nine leading decimal digits, so the value stays below 10^9 and fits in uint32_t,
// and removes them from `text`. Gives 0 when no digit leads. For "6.1.0", it gives 6 and leaves
// ".1.0". A tenth digit is left in the text.
uint32_t ReadNumber(std::string_view& text) {
    uint32_t number = 0;
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9' && digits < 9) {
        number = number * 10 + static_cast<uint32_t>(text[digits] - '0');
        ++digits;
    }
    text.remove_prefix(digits);
    return number;
}

}  // namespace

uint32_t WindowsLanguageId(std::string_view localeName) {
    // "language[_REGION][.codeset][@modifier]"
    const size_t end = localeName.find_first_of(".@");
    // With no '.' or '@', find_first_of gives npos and substr keeps the whole name; "de_CH.UTF-8"
    // gives "de_CH".
    const std::string_view tag = localeName.substr(0, end);
    if (tag.empty() || tag == "C" || tag == "POSIX") return 0x0409;
    // Region pairs are tried first, so "de_CH" gives 0x0807 rather than German's default 0x0407.
    if (const LanguageCode* pair = Find(kRegionIds, tag)) return pair->id;
    // Falls back to the part before '_': "pt_BR" is not a listed pair, so "pt" gives 0x0416.
    // Matching is case-sensitive, so "DE" ends unmapped.
    if (const LanguageCode* language = Find(kLanguageIds, tag.substr(0, tag.find('_')))) {
        return language->id;
    }
    return kUnmappedLanguageId;
}

void ParseKernelRelease(std::string_view release, uint32_t& major, uint32_t& minor) {
    major = ReadNumber(release);
    minor = 0;
    // The minor number is read only when a '.' directly follows the major digits. "6-rt" gives 6
    // and 0.
    if (!release.empty() && release.front() == '.') {
        release.remove_prefix(1);
        minor = ReadNumber(release);
    }
}

SystemIdentity GetSystemIdentity() {
    SystemIdentity system;
    // Checked in precedence order, LC_ALL first. An empty value counts as unset. When none is set,
    // languageId keeps its 1033 default.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            system.languageId = WindowsLanguageId(value);
            break;
        }
    }
    struct utsname names {};
    // When uname fails, both versions stay at their zero defaults.
    if (::uname(&names) == 0) {
        ParseKernelRelease(names.release, system.majorVersion, system.minorVersion);
    }
    return system;
}
