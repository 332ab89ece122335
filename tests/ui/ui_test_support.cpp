// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui_test_support.h"

#include <fstream>
#include <iterator>

// Binary mode keeps line ends as stored; a file that cannot be opened reads as empty.
std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Binary mode writes each \n unchanged, so comparisons stay byte-exact.
void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}
