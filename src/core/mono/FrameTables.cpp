// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mono/FrameTables.h"

#include "core/shell/CSource.h"
#include "core/shell/Error.h"

namespace dotwerk {

std::vector<std::string> buildFrameTables(const std::vector<BitImage>& frames, const MonoOutputSettings& settings) {
    if (frames.empty()) throw DotwerkError("There is no frame to write");
    const std::string name = tableNameOrDefault(settings.tableName);
    // The head of the file: up to the includes; each table from its extern declaration on.
    constexpr std::size_t kHeadLines = 6;
    std::vector<std::string> lines;
    std::vector<std::string> pointers;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        MonoOutputSettings frameSettings = settings;
        frameSettings.tableName = name + "_" + std::to_string(i);
        const auto table = buildCTable(frames[i].view(), frameSettings);
        if (i == 0) lines.assign(table.begin(), table.begin() + kHeadLines);
        // Each table ends with "};" and an empty line, which separates it from the next.
        lines.insert(lines.end(), table.begin() + kHeadLines, table.end());
        if (i % 8 == 0) pointers.push_back("\t");
        pointers.back() += (i % 8 == 0 ? "" : " ") + frameSettings.tableName + ",";
    }
    const std::string pointerHead = "const uint8_t* const " + name + "[] PROGMEM";
    const std::string countHead = "const uint16_t " + name + "_count";
    lines.push_back(externDeclaration(pointerHead));
    lines.push_back(pointerHead + " = {");
    lines.insert(lines.end(), pointers.begin(), pointers.end());
    lines.push_back("};");
    lines.push_back(externDeclaration(countHead));
    lines.push_back(countHead + " = " + std::to_string(frames.size()) + ";");
    lines.push_back("");
    return lines;
}

} // namespace dotwerk
