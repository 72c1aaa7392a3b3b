// make-options-file PROGRAM_FOLDER EMAIL PASSWORD: writes the options.cfg that installations ship.
#include <iostream>

#include "Options.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: make-options-file PROGRAM_FOLDER EMAIL PASSWORD\n";
        return 2;
    }
    std::string folder = argv[1];
    // COptions expects a folder ending in '/', so "/opt/app" becomes "/opt/app/".
    if (folder.back() != '/') folder += '/';
    COptions options(folder);
    options.SetDefaults();
    // The shipped file uses the defaults except for three rows.
    options.m_nRows = 3;
    options.m_strEmail = argv[2];
    options.m_strPassword = argv[3];
    const Status saved = options.SaveOptions();
    // Exit code 1 means the save failed, for example because options.cfg is read-only. Exit code 2
    // means a usage error.
    if (!saved.ok()) {
        std::cerr << saved.error().message << "\n";
        return 1;
    }
    return 0;
}
