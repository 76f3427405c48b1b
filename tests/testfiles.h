// Small file and listing helpers shared by the tests and the fuzzer.
#ifndef TILECUT_TEST_TESTFILES_H
#define TILECUT_TEST_TESTFILES_H

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void write_file(const std::string &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The bytes of a listing's cell literals, in order. False when the listing
// holds anything else than literals and newlines.
inline bool read_literals(const std::string &listing, std::vector<unsigned char> *bytes) {
    for (size_t i = 0; i < listing.size();) {
        if (listing[i] == '\n') {
            i++;
            continue;
        }
        if (listing.size() - i < 5 || listing.compare(i, 2, "0x") != 0 || listing[i + 4] != ',')
            return false;
        const std::string hex = listing.substr(i + 2, 2);
        char *end = nullptr;
        const unsigned long v = std::strtoul(hex.c_str(), &end, 16);
        if (end != hex.c_str() + 2 || hex.find_first_not_of("0123456789abcdef") != std::string::npos)
            return false;
        bytes->push_back(static_cast<unsigned char>(v));
        i += 5;
    }
    return true;
}

#endif
