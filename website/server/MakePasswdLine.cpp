// make-passwd-line OUTPUT EMAIL PASSWORD LEVEL [EMAIL PASSWORD LEVEL ...]: writes an access list
// whose password fields are SHA-512 crypt hashes, for the site the build ships.
#include <fstream>
#include <iostream>

#include "PasswordHash.h"

int main(int argc, char** argv) {
    if (argc < 5 || (argc - 2) % 3 != 0) {
        std::cerr << "usage: make-passwd-line OUTPUT EMAIL PASSWORD LEVEL [EMAIL PASSWORD LEVEL ...]\n";
        return 2;
    }
    std::string list;
    for (int i = 2; i < argc; i += 3) {
        const Result<std::string> hash = HashPassword(argv[i + 1]);
        if (!hash.ok()) {
            std::cerr << hash.error().message << "\n";
            return 1;
        }
        list += std::string(argv[i]) + "\t" + hash.value() + "\t" + argv[i + 2] + "\n";
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << list;
    if (!out.flush()) {
        std::cerr << argv[1] << ": cannot write\n";
        return 1;
    }
    return 0;
}
