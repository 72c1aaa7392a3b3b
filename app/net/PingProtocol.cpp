// The usage ping's query, its addresses and the reading of its reply.
#include "PingProtocol.h"

#include "Utf16.h"

namespace {

constexpr std::u16string_view kNewVersionWord = u"NEWVERSION";
// Equal to the length of "NEWVERSION", so a reply of exactly that word is accepted and gives an
// empty list.
constexpr size_t kShortestAnswer = 10;

}  // namespace

std::string FormatPingQuery(int32_t product, const SystemIdentity& system,
                            const std::string& version) {
    // Product 7, language 1031, system 10.0 and version "3.2" give "7.1031.10.0.3.2".
    return std::to_string(product) + "." + std::to_string(system.languageId) + "." +
           std::to_string(system.majorVersion) + "." + std::to_string(system.minorVersion) + "." +
           version;
}

std::string PingUrl(const std::string& host, const std::string& query) {
    return "http://" + host + "/cgi-bin/s?p=" + query;
}

std::string ClickThroughUrl(const std::string& host, std::string_view id, std::string_view target) {
    std::string url = "http://" + host + "/cgi-bin/c?a=";
    url.append(id);
    url += "&u=";
    url.append(target);
    return url;
}

std::u16string DecodePingReply(std::string_view body) {
    // Bytes are paired as little-endian code units; cutting at the first NUL drops a terminator
    // and anything after it.
    std::u16string text = LeBytesToUtf16(body);
    const size_t nul = text.find(u'\0');
    if (nul != std::u16string::npos) text.resize(nul);
    return text;
}

std::optional<PingAnswer> ReadPingReply(std::u16string reply) {
    // The length is checked before the word is stripped: 9 code units are refused, 10 are
    // accepted.
    if (reply.size() < kShortestAnswer) return std::nullopt;
    PingAnswer answer;
    // A case-sensitive prefix test, so "NEWVERSIONabc" also announces a version and leaves "abc"
    // as the list.
    if (std::u16string_view(reply).substr(0, kNewVersionWord.size()) == kNewVersionWord) {
        answer.newVersion = true;
        reply.erase(0, kNewVersionWord.size());
    }
    answer.promoList = std::move(reply);
    return answer;
}
