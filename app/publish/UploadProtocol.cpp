// Builds the upload's header lines and reads the server's reply tokens.
#include "UploadProtocol.h"

#include <cstdio>
#include <limits>

#include "FileUtils.h"
#include "ProductClient.h"
#include "Utf16.h"

namespace {

// Hex digits of each raw byte, so any byte, NUL included, fits in a header line.
std::string Hex(const std::string& bytes) {
    return HexEncode(bytes.data(), static_cast<int64_t>(bytes.size()));
}

// substr clamps at the end, so a text shorter than the prefix compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// "X-PackageSha256" and "X-PublishId", each when it has a value.
void AddPublishLines(const UploadIdentity& identity, std::vector<std::string>& lines) {
    // A server that does not know these lines gets none while the values are empty.
    if (!identity.packageDigest.empty())
        lines.push_back("X-PackageSha256: " + identity.packageDigest + "\r\n");
    if (!identity.publishId.empty()) lines.push_back("X-PublishId: " + identity.publishId + "\r\n");
}

}  // namespace

// The UTF-8 name is turned into UTF-16LE bytes before the hex: "A" becomes the bytes 41 00, giving
// "G4100".
std::string GalleryNameValue(const std::string& albumName) {
    return "G" + Hex(Utf16ToLeBytes(Utf8ToUtf16(albumName)));
}

std::vector<std::string> IdentityHeaderLines(const UploadIdentity& identity) {
    return {
        "X-AuthEmail: " + Hex(identity.email) + "\r\n",
        "X-AuthPassword: P" + Hex(identity.password) + "\r\n",
        "X-GalleryName: " + GalleryNameValue(identity.albumName) + "\r\n",
    };
}

// Line order: identity, X-FileSize, X-Command, the publish lines, then the alias only when
// non-empty.
std::vector<std::string> InitHeaderLines(const UploadIdentity& identity, int64_t packageSize,
                                         const std::string& alias) {
    std::vector<std::string> lines = IdentityHeaderLines(identity);
    lines.push_back("X-FileSize: " + CProductClient::IntToString(packageSize) + "\r\n");
    lines.push_back("X-Command: INIT\r\n");
    AddPublishLines(identity, lines);
    if (!alias.empty()) lines.push_back("X-GalleryAlias: " + alias + "\r\n");
    return lines;
}

std::vector<std::string> PutHeaderLines(const UploadIdentity& identity) {
    std::vector<std::string> lines = IdentityHeaderLines(identity);
    lines.push_back("X-Command: PUT\r\n");
    AddPublishLines(identity, lines);
    return lines;
}

// Unlike INIT, the alias comes before X-Private, X-FileSize and the command.
std::vector<std::string> EndHeaderLines(const UploadIdentity& identity, const std::string& alias,
                                        int32_t bPrivate, int64_t packageSize) {
    std::vector<std::string> lines = IdentityHeaderLines(identity);
    if (!alias.empty()) lines.push_back("X-GalleryAlias: " + alias + "\r\n");
    lines.push_back("X-Private: " + std::to_string(bPrivate) + "\r\n");
    lines.push_back("X-FileSize: " + CProductClient::IntToString(packageSize) + "\r\n");
    lines.push_back("X-Command: END\r\n");
    AddPublishLines(identity, lines);
    return lines;
}

Status CheckAlias(const std::string& alias) {
    // Read as unsigned, so UTF-8 bytes 0x80 and up pass; only C0 controls other than TAB, and DEL,
    // are refused.
    for (unsigned char c : alias) {
        if ((c < 0x20 && c != '\t') || c == 0x7F) {
            return MakeError(ErrorCode::kInvalidArgument,
                             "the alias \"" + alias + "\" holds a control character");
        }
    }
    return OkStatus();
}

// Reads at most two digits after "ERR": "ERR7" gives 7, "ERR" gives 0, "ERR42" gives 42, which is
// outside 1 to 7 and so 0.
int ReadErrorCode(std::string_view text) {
    if (!StartsWith(text, "ERR")) return 0;
    int code = 0;
    for (char c : text.substr(3, 2)) {
        if (c < '0' || c > '9') break;
        code = code * 10 + (c - '0');
    }
    return code >= kFirstServerErrorCode && code <= kLastServerErrorCode ? code : 0;
}

// "DONE" must match exactly; a text not starting with "OK" is kFailed with its ERR code or 0; "OK"
// then "-5" reads as offset -5, which the uploader refuses as out of range.
InitReply ReadInitReply(std::string_view text) {
    InitReply reply;
    if (text == "DONE") {
        reply.kind = InitReply::Kind::kDone;
        return reply;
    }
    if (!StartsWith(text, "OK")) {
        reply.code = ReadErrorCode(text);
        return reply;
    }
    reply.kind = InitReply::Kind::kResume;
    std::string_view rest = text.substr(2);
    const bool negative = StartsWith(rest, "-");
    if (negative) rest.remove_prefix(1);
    int64_t offset = 0;
    // Digits end at the first other character, so "OK12x" gives 12.
    for (char c : rest) {
        if (c < '0' || c > '9') break;
        // An offset past any package size is refused later as out of range; keep it there.
        if (offset > (std::numeric_limits<int64_t>::max() - 9) / 10) {
            offset = std::numeric_limits<int64_t>::max();
            break;
        }
        offset = offset * 10 + (c - '0');
    }
    // The sign is applied last; negating the clamped maximum stays in range.
    reply.offset = negative ? -offset : offset;
    return reply;
}
