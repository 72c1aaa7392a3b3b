// The product's identity, program folder and text table, shared by every desktop program.
#pragma once

#include <cstdint>
#include <map>
#include <string>

/// The gallery application's product number, which its application object sets in `m_nProduct`.
inline constexpr int32_t kGalleryProductNumber = 12;
/// The gallery application's version text, which its application object sets in `m_strVersion`.
inline constexpr char kGalleryVersion[] = "2.01";

/// The product client: product number, version, program folder, the text table read from
/// `app.dat`, and (in the gallery application) the promotion map and the last ping time.
/// Texts are held as UTF-8; `app.dat` itself is UTF-16LE.
class CProductClient {
public:
    CProductClient() = default;
    virtual ~CProductClient() = default;

    /// Sets `m_strFolder` to the running executable's folder with a trailing '/', or empty when
    /// the executable's path cannot be found.
    void SetProgramFolder();
    /// Fills `m_mapText` from "app.dat" in `m_strFolder`; a missing or empty file gives an empty table.
    void LoadTextTable();
    /// Fills `m_mapText` from the code units of a text table (the byte-order mark already dropped).
    void ParseTextTable(const std::u16string& text);
    /// The key's text, or the key itself when the table has no such key.
    std::string GetText(const std::string& key) const;

    /// Reads a whole UTF-16LE file into `text` (up to its first NUL code unit), dropping the first
    /// code unit when `dropFirst` is set. Returns the text's length in code units, or -1 (and leaves
    /// `text` unchanged) when the file cannot be opened or is empty.
    static int ReadTextFile(std::u16string& text, const std::string& path, bool dropFirst);
    /// Decimal text of a number, with a leading "-" for negative values.
    static std::string IntToString(int64_t value);

    int32_t m_nProduct = 0;
    std::string m_strVersion;
    std::string m_strFolder;
    std::map<std::string, std::string> m_mapText;
    std::map<std::string, std::string> m_mapPromo;
    uint32_t m_tLastPing = 0;
};

/// The program's one product client, set by the program at start.
extern CProductClient* g_pProductClient;
