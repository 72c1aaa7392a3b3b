// A block of raw response header lines, searched by header name.
#pragma once

#include <string>

/// Header lines as the server sent them ("Name: value" followed by CR LF each).
class CHeaderBlock {
public:
    virtual ~CHeaderBlock() = default;

    /// Replaces the text of the block.
    void SetText(std::string text) { m_strText = std::move(text); }
    /// The value of the first line in which `name` occurs, found by a plain case-sensitive
    /// substring search (so "Location" also matches "Content-Location" when that comes first):
    /// the text from two characters after the next colon up to the character before the next
    /// line feed. Empty when the name, the colon or the line feed is missing.
    std::string GetValue(const std::string& name) const;

    std::string m_strText;
};
