// make-album ALBUM.gal NAME FILE...: writes an album file of the given photos and clips, for the
// benchmark and the driver's tests.
#include <cstdio>

#include "Album.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make-album ALBUM.gal NAME [FILE...]\n");
        return 2;
    }
    CAlbum album;
    album.m_strAlbumName = argv[2];
    for (int i = 3; i < argc; ++i) {
        album.m_items.push_back({argv[i], 0});
        album.m_mapDescriptions[argv[i]] = "Item " + std::to_string(i - 2) + ";0";
    }
    const Status saved = album.SaveAlbum(argv[1]);
    if (!saved.ok()) {
        std::fprintf(stderr, "%s\n", saved.error().message.c_str());
        return 1;
    }
    return 0;
}
