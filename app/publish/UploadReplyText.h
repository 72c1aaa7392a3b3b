// A server's reply as a failure message quotes it: one short readable line, whatever came back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// The most characters of a reply that a message quotes; longer text is cut and ends in "...".
inline constexpr size_t kMaxQuotedReplyCharacters = 200;

/// The most bytes of a reply that are read for its text: what follows is never looked at, so the
/// time a reply takes to describe has a bound, however long it is.
inline constexpr size_t kMaxReadReplyBytes = 64 * 1024;

/// The first kMaxReadReplyBytes of a reply body as one readable line of valid UTF-8. The body is
/// read in `charset` when iconv knows it (a byte sequence not of that charset shows as U+FFFD);
/// else bytes that are not UTF-8 are read as Latin-1. Of a web page (a body that begins with a
/// tag, or holds an <html> or <body> tag) the title, else its first line of text, without tags
/// and with character references decoded as a browser decodes them ("&eacute;", "&#233;",
/// "&#xE9;"); of any other text its first line that is not blank. Runs of white space and control
/// characters become one blank. Text that is cut (more lines follow, or it is longer than
/// kMaxQuotedReplyCharacters) ends in "...". An empty or blank body gives "".
[[nodiscard]] std::string ReadableReplyText(std::string_view body, const std::string& charset = "");

/// How a failure message names a reply: ReadableReplyText in quotes, after "HTTP status N: "
/// when the status is known (above 0) and not 200, e.g. `HTTP status 404: "404 Not Found"`.
[[nodiscard]] std::string DescribeReply(int statusCode, std::string_view body,
                                        const std::string& charset = "");
