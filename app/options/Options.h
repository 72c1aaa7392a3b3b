// The options record and its file options.cfg (1458 bytes, fixed layout), plus the template list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Result.h"

/// Size of options.cfg in bytes.
inline constexpr size_t kOptionsFileSize = 1458;

/// The gallery settings. Every user (builder, uploader, main window, options dialog) makes its own
/// object and calls LoadOptions. Strings are UTF-8 in memory, UTF-16LE in the file.
class COptions {
public:
    /// `programFolder` ends in '/'; options.cfg and html/ are found in it.
    explicit COptions(std::string programFolder = {});
    virtual ~COptions() = default;

    /// Fills the record from options.cfg, or the built-in defaults when it cannot be read, then
    /// fills the template list.
    void LoadOptions();
    /// Writes the record to options.cfg atomically, readable by its owner only. A read-only
    /// options.cfg is left as it is and the save fails; errors name the file.
    Status SaveOptions() const;
    /// Refills `m_listTemplates` with the subfolders of html/ not beginning with ".", sorted.
    void ListTemplates();
    /// The template name at `m_nTemplate`, or "" when there is none.
    std::string GetTemplateName() const;

    /// The 1458 bytes of the record.
    std::string ToBytes() const;
    /// Reads a record from file bytes; fields wholly or partly past a short file's end take the
    /// built-in defaults (numbers) or stay empty (strings).
    void FromBytes(std::string_view bytes);
    /// Sets the fourteen numbers to the built-in defaults.
    void SetDefaults();

    std::string m_strFolder;
    std::string m_strEmail;
    int32_t m_nLargeMode = 0;
    std::vector<std::string> m_listTemplates;
    int32_t m_nLargeQuality = 100;
    int32_t m_nLargeHeight = 600;
    int32_t m_nLargeWidth = 800;
    int32_t m_nMediumQuality = 80;
    int32_t m_nMediumHeight = 300;
    int32_t m_nMediumWidth = 400;
    int32_t m_nThumbQuality = 70;
    int32_t m_nThumbHeight = 100;
    int32_t m_nThumbWidth = 100;
    int32_t m_nRows = 4;
    int32_t m_nCols = 3;
    int32_t m_nTemplate = 0;
    int32_t m_bPrivate = 0;
    std::string m_strUrl;
    std::string m_strPassword;
};
