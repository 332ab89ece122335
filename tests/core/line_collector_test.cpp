// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/line_collector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "simd/vector_path.h"
#include "text/decoder.h"

namespace rezizeza {
namespace {

// Lines and column count of one collection; the defaulted == compares both.
struct Collected {
    std::vector<std::string> lines;
    std::int64_t columns;
    bool operator==(const Collected&) const = default;
};

// Found by GoogleTest through argument-dependent lookup, so failed comparisons print each line on
// its own row.
void PrintTo(const Collected& c, std::ostream* os) {
    *os << c.columns << " columns:";
    for (const std::string& line : c.lines) *os << "\n  [" << testing::PrintToString(line) << "]";
}

// Calls finish() before reading lines() and columnCount(), as every collection in these tests
// does.
Collected collected(LineCollector& collector) {
    collector.finish();
    Collected result{{}, collector.columnCount()};
    for (std::size_t i = 0; i < collector.lines().size(); ++i) {
        result.lines.emplace_back(collector.lines()[i]);
    }
    return result;
}

// The rules written out plainly: cut at CRLF, LF or CR; trim blanks and Tabs at the end,
// then delete quotes; count the fields of lines that contain the separator.
Collected referenceLines(const std::string& text, const std::string& separator) {
    // Starts with one empty line, so empty text gives one empty line.
    std::vector<std::string> raw(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // A CR followed by LF is one line end; a lone CR or LF is one as well.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            raw.emplace_back();
        } else {
            raw.back() += text[i];
        }
    }
    // A final line end adds no line: "\n\n" first gives three empty lines and then two. The size
    // check keeps the single line of empty text.
    if (raw.size() > 1 && raw.back().empty()) raw.pop_back();
    Collected result{{}, 0};
    for (std::string line : raw) {
        // If the line is all blanks, find_last_not_of gives npos, npos + 1 wraps to 0, and the
        // whole line is erased.
        line.erase(line.find_last_not_of(" \t") + 1);
        std::erase(line, '"');
        std::int64_t separators = 0;
        // Counts matches without overlap, moving on by the separator's length; an empty separator
        // is counted nowhere.
        for (std::size_t at = separator.empty() ? std::string::npos : line.find(separator);
             at != std::string::npos; at = line.find(separator, at + separator.size())) {
            ++separators;
        }
        // Only lines that hold the separator count, and the widest of them sets the column count.
        if (separators > 0) result.columns = std::max(result.columns, separators + 1);
        result.lines.push_back(line);
    }
    return result;
}

// Decodes all the bytes at once and then applies the plain rules, giving the expected result.
Collected decodeThenReference(Encoding encoding, std::string_view bytes,
                              const std::string& separator) {
    std::string decoded;
    Decoder decoder(encoding);
    decoder.decode(bytes, decoded);
    decoder.finish(decoded);
    return referenceLines(decoded, separator);
}

// Decodes first, then feeds the collector in pieces of chunk bytes, so line ends and separators
// fall across piece borders.
Collected collectDecoded(Encoding encoding, std::string_view bytes, const std::string& separator,
                         std::size_t chunk) {
    std::string decoded;
    Decoder decoder(encoding);
    decoder.decode(bytes, decoded);
    decoder.finish(decoded);
    LineCollector collector(separator);
    for (std::size_t i = 0; i < decoded.size(); i += chunk) {
        collector.add(std::string_view(decoded).substr(i, chunk));
    }
    return collected(collector);
}

// Feeds raw bytes with the code page's single-byte table, using the vector path given (by default
// the active one).
Collected collectSingleByte(Encoding encoding, std::string_view bytes, const std::string& separator,
                            std::size_t chunk, VectorPath path = activeVectorPath()) {
    LineCollector collector(separator, Quotes::Deleted, 0, path);
    for (std::size_t i = 0; i < bytes.size(); i += chunk) {
        collector.addSingleByte(bytes.substr(i, chunk), singleByteTable(encoding));
    }
    return collected(collector);
}

// Bytes that each take a different path: quotes, blanks, line ends, separators, letters
// outside ASCII, a byte that becomes several characters and one the code page leaves undefined.
std::string randomAddressBytes(std::mt19937& random, std::size_t length) {
    static const std::string alphabet =
        std::string("aaaaaaaaaaB1;;;\"\"\"  \t\r\n\n,") + "\xE4\xDF\x80\x81\x8A\xA0\xBD\xA7\xFF";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string bytes;
    for (std::size_t i = 0; i < length; ++i) bytes.push_back(alphabet[pick(random)]);
    return bytes;
}

// Long runs of letters with now and then a byte that stops a block, so that the wide blocks
// are used and their stops fall at every place within them.
std::string sparseAddressBytes(std::mt19937& random, std::size_t length) {
    static const std::string stops = std::string("\";;  \t\r\n\r") + "\xE4\x81\x8A";
    std::string bytes(length, 'x');
    // Places a stop byte every 1 to 80 bytes.
    for (std::size_t at = random() % 80; at < length; at += 1 + random() % 80) {
        bytes[at] = stops[random() % stops.size()];
    }
    return bytes;
}

// For four code pages, seven separators, 124 inputs and pieces of 1, 17 and 4096 bytes, both ways
// of collecting must equal the reference.
TEST(LineCollector, DecodedOrSingleByteInputFollowsTheLineRules) {
    std::mt19937 random(7);
    std::vector<std::string> inputs = {
        "",
        "\"M\xFCller\";\"Hans\";\"Berlin\"\r\n\"a\" ;b  \"  \r\n\r\n",
        std::string(100, 'x') + "\r" + std::string(40, '"') + "\n" + std::string(70, ' ') + "\"",
        std::string(64, ';') + "\t\t  \r",
    };
    // 120 random inputs of up to 399 bytes; the fixed seed makes a failure repeatable.
    for (int k = 0; k < 120; ++k) inputs.push_back(randomAddressBytes(random, random() % 400));
    // The separators include an empty one, a blank, a Tab, a quote and one of two characters.
    const std::string separators[] = {";", " ", "\t", "\"", ",;", "", "\xA4"};
    for (const Encoding encoding :
         {Encoding::WindowsANSI, Encoding::ISOLatin1, Encoding::DOSLatin1, Encoding::MacRoman}) {
        for (const std::string& separator : separators) {
            for (std::size_t n = 0; n < inputs.size(); ++n) {
                const Collected expected = decodeThenReference(encoding, inputs[n], separator);
                for (const std::size_t chunk : {1, 17, 4096}) {
                    ASSERT_EQ(collectSingleByte(encoding, inputs[n], separator, chunk), expected)
                        << "input " << n << ", encoding " << static_cast<int>(encoding)
                        << ", separator \"" << separator << "\", chunk " << chunk;
                    ASSERT_EQ(collectDecoded(encoding, inputs[n], separator, chunk), expected)
                        << "decoded first: input " << n << ", encoding "
                        << static_cast<int>(encoding) << ", separator \"" << separator
                        << "\", chunk " << chunk;
                }
            }
        }
    }
}

// Every available vector path must give exactly what the Plain path gives for the same bytes and
// pieces.
TEST(LineCollector, EveryVectorPathGivesThePlainLines) {
    std::mt19937 random(11);
    std::vector<std::string> inputs;
    for (int k = 0; k < 100; ++k) inputs.push_back(sparseAddressBytes(random, random() % 1500));
    for (int k = 0; k < 50; ++k) inputs.push_back(randomAddressBytes(random, random() % 600));
    // A byte at each place around the ends of 16-, 32- and 64-byte blocks, in ASCII long
    // enough for two of the widest blocks; a CR as the last byte of a chunk; line ends after
    // blanks and quotes, several in one block.
    for (const std::string special : {"\r", "\r\n", "\"", "\xE4", " ", ";", " \t\r\n", "\" \n\r",
                                      "\r\r\n;\n", "a \r\n \"b\" \n\n"}) {
        // The special text is placed at every position from 12 to 199 of a 300-byte run of 'y'.
        for (std::size_t at = 12; at < 200; ++at) {
            inputs.push_back(std::string(300, 'y').replace(at, special.size(), special));
        }
    }
    for (const std::string& separator : {std::string(";"), std::string(",;"), std::string(" ")}) {
        for (std::size_t n = 0; n < inputs.size(); ++n) {
            // Pieces of 64 bytes end on a block border; pieces of 4096 hold each input whole.
            for (const std::size_t chunk : {64, 4096}) {
                const Collected plain = collectSingleByte(Encoding::WindowsANSI, inputs[n],
                                                          separator, chunk, VectorPath::Plain);
                for (const VectorPath path : availableVectorPaths()) {
                    ASSERT_EQ(
                        collectSingleByte(Encoding::WindowsANSI, inputs[n], separator, chunk, path),
                        plain)
                        << "input " << n << ", separator \"" << separator << "\", chunk " << chunk
                        << ", path " << vectorPathName(path);
                }
            }
        }
    }
}

}  // namespace
}  // namespace rezizeza
