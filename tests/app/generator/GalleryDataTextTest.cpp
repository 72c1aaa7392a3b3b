// Template filling in one pass: values are never filled again.
#include <gtest/gtest.h>

#include "GalleryDataText.h"
#include "Utf16.h"

TEST(GalleryDataTextTest, FillsEveryOccurrenceOnce) {
    // A single pass means the value "{A}" put in for "{B}" is left as it stands rather than
    // becoming "1". The unknown "{C}" and the lone trailing "{" also stay unchanged, while both
    // "{A}" are filled.
    EXPECT_EQ(FillPlaceholders(u"{A}-{B}-{A}-{C}-{", {{u"{A}", u"1"}, {u"{B}", u"{A}"}}),
              u"1-{A}-1-{C}-{");
    EXPECT_EQ(FillPlaceholders(u"", {{u"{A}", u"1"}}), u"");
    // The match is the inner "{A}", starting one character in, so the outer braces survive:
    // "{{A}}" becomes "{x}".
    EXPECT_EQ(FillPlaceholders(u"{{A}}", {{u"{A}", u"x"}}), u"{x}");
}

TEST(GalleryDataTextTest, ObjectTextOfAPhotoAndAClip) {
    const std::u16string objectTemplate =
        u"{imageFile: \"{ImageFile}\", description: \"{Description}\", "
        u"sourceMovie: \"{SourceMovie}\", flvMovie: \"{FlvMovie}\"}";
    // Item 0 with two digits is named "00.jpg". Because it is a photo, both movie fields come out
    // empty.
    const ItemNames photo = MakeItemNames("/a/IMG.JPG", 0, 2);
    // The description's own "{SourceMovie}" is inserted text, so it is never filled.
    EXPECT_EQ(FillObjectText(objectTemplate, photo, u"says {SourceMovie}"),
              u"{imageFile: \"00.jpg\", description: \"says {SourceMovie}\", sourceMovie: \"\", "
              u"flvMovie: \"\"}");
    // A clip at item 4 gets a still "04.jpg", a copy "04.mov" with its extension lowercased, and a
    // video "04.flv".
    const ItemNames clip = MakeItemNames("/a/clip.MOV", 4, 2);
    EXPECT_EQ(FillObjectText(objectTemplate, clip, u""),
              u"{imageFile: \"04.jpg\", description: \"\", sourceMovie: \"04.mov\", flvMovie: "
              u"\"04.flv\"}");
}

TEST(GalleryDataTextTest, GalleryTextCarriesTheOptions) {
    COptions options;
    options.SetDefaults();
    options.m_nRows = 3;
    options.m_nLargeMode = 2;
    const std::u16string galleryTemplate =
        u"\uFEFF{GalleryName}|{NumRows}|{NumCols}|{haveBigImg}|{sWidth}|{sHeight}|{mWidth}|{"
        u"mHeight}|{bWidth}|"
        u"{bHeight}|[{GalleryObjects}]";
    // With m_nLargeMode 2, haveBigImg is written as false. The leading U+FEFF and the name's
    // "{NumRows}" pass through untouched.
    EXPECT_EQ(FillGalleryText(galleryTemplate, u"Trip {NumRows}", options, u"{x}"),
              u"\uFEFFTrip {NumRows}|3|3|false|100|100|400|300|800|600|[{x}]");
    // Large mode 0 flips haveBigImg to true.
    options.m_nLargeMode = 0;
    EXPECT_NE(FillGalleryText(galleryTemplate, u"", options, u"").find(u"|true|"),
              std::u16string::npos);
}
