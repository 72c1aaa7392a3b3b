// The test looks at the line's last two characters only, as the registered command relies on.
#include "UninstallMode.h"

#include <string>

bool IsCopyMode(int argc, const char* const argv[]) {
    std::string line;
    for (int i = 0; i < argc; ++i) {
        if (i > 0) line += ' ';
        line += argv[i];
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\n' ||
                             line.back() == '\r' || line.back() == '\v' || line.back() == '\f')) {
        line.pop_back();
    }
    return line.size() >= 2 && line.compare(line.size() - 2, 2, "-c") == 0;
}
