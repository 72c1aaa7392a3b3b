// What a click on a link opens: its address, or its own text as a page or a mail message.
#pragma once

#include <optional>
#include <string>

/// The target of a link with the address `url` and the shown `text`: the address when it is
/// longer than 5 characters; otherwise, when the text is longer than 5 characters, "mailto:" and
/// the text if it holds "@" anywhere but at its start, else the text itself; otherwise nothing.
/// Lengths count characters (UTF-8 sequences), not bytes.
std::optional<std::string> LinkTarget(const std::string& url, const std::string& text);
