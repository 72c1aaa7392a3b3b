// One left-to-right scan per template.
#include "GalleryDataText.h"

#include "Utf16.h"

namespace {

// std::to_string gives only ASCII digits and "-", so the UTF-16 text has the same characters.
std::u16string Number(int32_t value) {
    return Utf8ToUtf16(std::to_string(value));
}

}  // namespace

std::u16string FillPlaceholders(const std::u16string& templateText,
                                const Placeholders& placeholders) {
    std::u16string filled;
    filled.reserve(templateText.size() * 2);
    size_t position = 0;
    while (position < templateText.size()) {
        const size_t brace = templateText.find(u'{', position);
        if (brace == std::u16string::npos) break;
        filled.append(templateText, position, brace - position);
        bool replaced = false;
        for (const auto& [name, value] : placeholders) {
            // The first pair in list order whose name starts at this brace wins. An empty name is
            // skipped because it would match at every brace without moving the position on, so the
            // scan would never end. Near the template's end compare takes only the remaining
            // characters, so a cut-off name does not match.
            if (!name.empty() && templateText.compare(brace, name.size(), name) == 0) {
                filled += value;
                position = brace + name.size();
                replaced = true;
                break;
            }
        }
        // A brace that starts no known name is kept and the scan resumes just after it:
        // "{{Description}" gives "{" and then the description.
        if (!replaced) {
            filled += u'{';
            position = brace + 1;
        }
    }
    // The text after the last brace, also reached through the break when no brace is left.
    if (position < templateText.size()) filled.append(templateText, position);
    return filled;
}

std::u16string FillObjectText(const std::u16string& objectTemplate, const ItemNames& names,
                              const std::u16string& escapedDescription) {
    // For a photo the clip copy and video names are empty, so {SourceMovie} and {FlvMovie} are
    // replaced by nothing.
    return FillPlaceholders(objectTemplate, {{u"{ImageFile}", Utf8ToUtf16(names.pictureName)},
                                             {u"{Description}", escapedDescription},
                                             {u"{SourceMovie}", Utf8ToUtf16(names.clipCopyName)},
                                             {u"{FlvMovie}", Utf8ToUtf16(names.videoName)}});
}

std::u16string FillGalleryText(const std::u16string& galleryTemplate,
                               const std::u16string& escapedName, const COptions& options,
                               const std::u16string& objects) {
    return FillPlaceholders(galleryTemplate,
                            {{u"{GalleryName}", escapedName},
                             {u"{NumRows}", Number(options.m_nRows)},
                             {u"{NumCols}", Number(options.m_nCols)},
                             {u"{haveBigImg}", options.m_nLargeMode == 2 ? u"false" : u"true"},
                             {u"{sWidth}", Number(options.m_nThumbWidth)},
                             {u"{sHeight}", Number(options.m_nThumbHeight)},
                             {u"{mWidth}", Number(options.m_nMediumWidth)},
                             {u"{mHeight}", Number(options.m_nMediumHeight)},
                             {u"{bWidth}", Number(options.m_nLargeWidth)},
                             {u"{bHeight}", Number(options.m_nLargeHeight)},
                             {u"{GalleryObjects}", objects}});
}
