// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/mono/Packing.h"
#include "core/mono/Rle.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dotwerk {

// The output choices of the graphics tab.
struct MonoOutputSettings {
    ByteOrientation orientation = ByteOrientation::T2B;
    bool inverted = false;
    bool includeHeader = true;
    bool rle = false;
    // The size fields as typed: the C text shows them verbatim, the header takes their integer values.
    std::string widthText = "128";
    std::string heightText = "64";
    std::string tableName = "picture"; // Windows-1250 bytes
};

// One packing of the picture with everything the writers and the statistics need.
struct MonoOutput {
    std::vector<std::uint8_t> bytes; // what the C table lists and the binary file holds (N bytes)
    std::size_t headerSize = 0;      // 5 when bytes starts with a header
    std::size_t packedLength = 0;    // L
    std::size_t streamLength = 0;    // E: the RLE stream's length (computed on every packing)
    RleStats stats;
    bool compressed = false;
};

// The integer value of a size text; throws DotwerkError "'<text>' is not a valid integer value".
int sizeFieldValue(const std::string& text);

// Packs the picture, always runs the encoder (for the statistics) and puts together the output
// bytes. Throws DotwerkError when a size text is needed but is no number, or when the output would
// not fit its limit (65,536 bytes; 65,535 with the compressed header, whose length field is 16 bits).
MonoOutput buildMonoOutput(const MonoBitmap& picture, const MonoOutputSettings& settings);

// The warning for a C table too large for one AVR GCC object, naming the binary file as the way out;
// empty when the table fits.
std::string monoCArrayWarning(const MonoOutput& output);

// The name the table gets: as typed, or "picture" when empty or only blanks.
std::string tableNameOrDefault(const std::string& name);
// Why the table name cannot name the C array (a character it cannot hold, a first digit, a
// keyword), or none; blank gives "picture" and is no problem.
std::optional<std::string> tableNameProblem(const std::string& name);
// "const uint8_t NAME[] PROGMEM = ", the preview under "table name:".
std::string tableDeclaration(const std::string& name);

// The C text, line by line (joined with CR LF each, it ends "};", CR LF, CR LF). Throws
// DotwerkError for a table name that cannot stand.
std::vector<std::string> cTableLines(const MonoOutput& output, const MonoOutputSettings& settings);
// Packs and writes the C text in one step.
std::vector<std::string> buildCTable(const MonoBitmap& picture, const MonoOutputSettings& settings,
                                     MonoOutput* output = nullptr);
// The table body for the system clipboard: from the "// res:" line to the last data line, joined
// with CR LF, without trailing blanks and line breaks.
std::string cTableClipboardText(const std::vector<std::string>& lines);

} // namespace dotwerk
