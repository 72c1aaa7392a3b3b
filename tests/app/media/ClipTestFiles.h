// The clips that the build made for the tests, and a stock clip picture.
#pragma once

#include <string>

#include "TestFiles.h"
#include "TestPictures.h"

inline std::string TestClip(const std::string& name) {
    return std::string(ALBAVISTA_TEST_CLIPS) + "/" + name;
}

// A program folder with html/video.jpg (a 64 x 48 picture of the four quadrants).
inline std::string MakeProgramFolderWithStockPicture(const TempFolder& folder) {
    const std::string program = folder / "program/";
    WriteWholeFile(program + "html/video.jpg", test_pictures::MakeQuadrantJpeg(64, 48));
    return program;
}
