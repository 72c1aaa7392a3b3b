// make-options PROGRAM_FOLDER LARGE_MODE: writes the program folder's options.cfg with the built-in
// settings and the given large-picture mode (0 own size, 1 fitted into the large box, 2 none).
#include <cstdio>
#include <cstdlib>

#include "Options.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-options PROGRAM_FOLDER LARGE_MODE\n");
        return 2;
    }
    std::string folder = argv[1];
    if (folder.empty() || folder.back() != '/') folder += '/';
    COptions options(folder);
    options.LoadOptions();
    options.m_nLargeMode = std::atoi(argv[2]);
    const Status saved = options.SaveOptions();
    if (!saved.ok()) {
        std::fprintf(stderr, "%s\n", saved.error().message.c_str());
        return 1;
    }
    return 0;
}
