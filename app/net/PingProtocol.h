// The usage ping on the wire: its query and address, the reply's text and what the reply means.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "SystemIdentity.h"

/// The five fields joined by ".": product, language, major and minor system version in decimal,
/// then the version text unchanged ("12.1033.5.1.2.01").
std::string FormatPingQuery(int32_t product, const SystemIdentity& system,
                            const std::string& version);

/// "http://" + host + "/cgi-bin/s?p=" + query, nothing encoded.
std::string PingUrl(const std::string& host, const std::string& query);

/// "http://" + host + "/cgi-bin/c?a=" + id + "&u=" + target, nothing encoded.
std::string ClickThroughUrl(const std::string& host, std::string_view id, std::string_view target);

/// The reply body as UTF-16LE text: a single odd byte at the end is ignored and the text ends
/// at the first NUL code unit.
std::u16string DecodePingReply(std::string_view body);

/// What an answering reply says.
struct PingAnswer {
    bool newVersion = false;   ///< the reply began with "NEWVERSION"
    std::u16string promoList;  ///< the rest: the promotion list to store
};

/// The meaning of a decoded reply: none for 9 code units or fewer; a reply that begins with
/// exactly "NEWVERSION" announces a new version and the rest is the list; any other reply is
/// the list as a whole.
std::optional<PingAnswer> ReadPingReply(std::u16string reply);
