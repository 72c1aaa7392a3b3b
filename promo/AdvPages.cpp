// Counting the promotion pages and choosing one at random.
#include "AdvPages.h"

#include <cstdlib>

#include "FileUtils.h"

std::string AdvPagePath(const std::string& programFolder, int page) {
    return programFolder + "adv/" + std::to_string(page) + ".html";
}

int CountAdvPages(const std::string& programFolder) {
    // Pages 1, 2 and 3 present and page 4 missing give a count of 4, so pages 0 through 3 are
    // candidates.
    int count = 1;
    while (GetFileSize64(AdvPagePath(programFolder, count)) > 0) ++count;
    return count;
}

int ChooseAdvPage(int count, std::time_t now) {
    if (count <= 1) return 0;
    std::srand(static_cast<unsigned>(now));
    // The remainder keeps the choice within 0 .. count-1.
    return std::rand() % count;
}
