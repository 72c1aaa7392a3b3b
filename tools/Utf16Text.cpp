// utf16text SOURCE DESTINATION: writes a UTF-8 text with LF line ends as UTF-16LE with a
// byte-order mark and CR LF line ends. A source without a final line end gives a file without one.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "Utf16.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: utf16text SOURCE DESTINATION\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot open\n";
        return 1;
    }
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!IsValidUtf8(source)) {
        std::cerr << argv[1] << ": not valid UTF-8\n";
        return 1;
    }
    std::u16string text = u"\uFEFF";
    for (char16_t unit : Utf8ToUtf16(source)) {
        if (unit == u'\r') continue;
        if (unit == u'\n') text += u'\r';
        text += unit;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    const std::string bytes = Utf16ToLeBytes(text);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        std::cerr << argv[2] << ": write failed\n";
        return 1;
    }
    return 0;
}
