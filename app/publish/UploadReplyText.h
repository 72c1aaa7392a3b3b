// A server's reply as a failure message quotes it: one short readable line, whatever came back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// The most characters of a reply that a message quotes; longer text is cut and ends in "...".
inline constexpr size_t kMaxQuotedReplyCharacters = 200;

/// A reply body as one readable line of valid UTF-8. Bytes that are not UTF-8 are read as Latin-1.
/// Of a web page (a body that begins with a tag, or holds an <html> or <body> tag) the title,
/// else its first line of text, without tags and with entities such as "&amp;" and "&#233;"
/// decoded; of any other text its first line that is not blank. Runs of white space and control
/// characters become one blank. Text that is cut (more lines follow, or it is longer than
/// kMaxQuotedReplyCharacters) ends in "...". An empty or blank body gives "".
std::string ReadableReplyText(std::string_view body);

/// How a failure message names a reply: ReadableReplyText in quotes, after "HTTP status N: "
/// when the status is known (above 0) and not 200, e.g. `HTTP status 404: "404 Not Found"`.
std::string DescribeReply(int statusCode, std::string_view body);
