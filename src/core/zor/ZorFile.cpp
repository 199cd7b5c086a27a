// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/zor/ZorFile.h"

#include "core/shell/Error.h"
#include "core/shell/FileIo.h"
#include "core/shell/Text.h"

#include <optional>

namespace dotwerk::zor {

namespace {

constexpr const char* kHeaderComment =
    ": // [ !ext range / -normal ] [zakres] [Char range from] [fixed Char width] [fixed Char height] "
    "[fixed/proportional] [font name]";
constexpr const char* kCharComment = " - // [ .defined / -empty ] [width] [ASCII code]";

// The largest file a font of 255 characters of 64 x 64 with long source texts can need, with room to spare.
constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;

std::string trimSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return std::string(text);
}

// The most lines a font can use: header, two text lines, 255 characters of a line and 64 rows.
constexpr std::size_t kMaxLines = 3 + std::size_t(kMaxCount) * (kMaxCellSize + 1);

// The first lines of the text (CR LF, LF or CR end a line), at most maxLines of them, so that a file
// of nothing but line breaks costs no more than a real font.
std::vector<std::string_view> firstLines(std::string_view text, std::size_t maxLines) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size() && lines.size() < maxLines; ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size() && lines.size() < maxLines) lines.push_back(text.substr(start));
    return lines;
}

[[noreturn]] void fail(std::string reason) {
    throw ZorFileError(std::move(reason));
}

int numberIn(const std::string& text, int min, int max, const std::string& what) {
    const auto value = parseInt32(text);
    if (!value || *value < min || *value > max)
        fail(what + " \"" + text + "\" is not a whole number from " + std::to_string(min) + " to " +
             std::to_string(max));
    return *value;
}

// Text that is no number at all counts as width 3; a number outside 1..64 (however long) is refused.
int charWidth(const std::string& text, const std::string& what) {
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    const bool numeric = !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
    if (!numeric) return 3;
    return numberIn(text, 1, kMaxCellSize, what);
}

// The text behind the line's first ":", trimmed.
std::string textAfterColon(std::string line) {
    splitField(line, ':');
    return line;
}

// What a font imported from a BDF keeps beyond the format's fields, noted after the header's comment
// (which every reader skips) and only where it is not the default, so other fonts' files stay as
// they always were: " [charset cp1251] [descent 2] [origin 1]".
std::string layoutNotes(const ZorFont& font) {
    std::string notes;
    if (font.charset != &cp1250Set()) notes += " [charset " + font.charset->name() + "]";
    if (font.descent != 0) notes += " [descent " + std::to_string(font.descent) + "]";
    if (font.originX != 0) notes += " [origin " + std::to_string(font.originX) + "]";
    return notes;
}

struct FontLayoutNotes {
    const CharacterSet* charset = &cp1250Set();
    int descent = 0;
    int originX = 0;
};

// The word behind "[key " up to "]" in the header's comment.
std::optional<std::string> noteValue(const std::string& comment, const std::string& key) {
    const auto at = comment.find("[" + key + " ");
    if (at == std::string::npos) return std::nullopt;
    const auto start = at + key.size() + 2;
    const auto end = comment.find(']', start);
    if (end == std::string::npos) return std::nullopt;
    return comment.substr(start, end - start);
}

// A note that makes no sense for the font (an unknown set, a baseline outside the cell) is ignored:
// the font reads as it would have before the notes existed.
FontLayoutNotes readLayoutNotes(const std::string& comment, int cellWidth, int cellHeight) {
    FontLayoutNotes notes;
    if (const auto name = noteValue(comment, "charset"))
        if (const CharacterSet* set = findCharacterSet(*name)) notes.charset = set;
    if (const auto text = noteValue(comment, "descent"))
        if (const auto value = parseInt32(*text); value && *value >= 0 && *value < cellHeight) notes.descent = *value;
    if (const auto text = noteValue(comment, "origin"))
        if (const auto value = parseInt32(*text); value && *value >= 0 && *value < cellWidth + kMaxCellSize)
            notes.originX = *value;
    return notes;
}

} // namespace

std::string splitField(std::string& line, char delimiter) {
    const auto at = line.find(delimiter);
    if (at == std::string::npos) {
        std::string whole = trimSpaces(line);
        line.clear();
        return whole;
    }
    std::string field = trimSpaces(std::string_view(line).substr(0, at));
    line = trimSpaces(std::string_view(line).substr(at + 1));
    return field;
}

std::string formatFontFile(const ZorFont& font) {
    std::string out;
    out.reserve(std::size_t(font.count()) * std::size_t(font.cellHeight) * std::size_t(font.cellWidth + 2) +
                256);
    out += font.extRange ? "!" : "-";
    out += "," + std::to_string(font.count()) + "," + std::to_string(font.firstCode) + "," +
           std::to_string(font.cellWidth) + "," + std::to_string(font.cellHeight) + "," +
           (font.proportional ? "proportional" : "fixed") + "," + font.name + kHeaderComment + layoutNotes(font) +
           "\r\n";
    if (font.extRange) {
        out += "unsorted string: " + font.unsortedText + "\r\n";
        out += "sorted string: " + font.sortedText + "\r\n";
    }
    for (int i = 0; i < font.count(); ++i) {
        const ZorChar& c = font.chars[std::size_t(i)];
        out += c.defined ? "." : "-";
        out += " ," + std::to_string(c.width()) + "," + std::to_string(font.firstCode + i) + kCharComment +
               "\r\n";
        // Rows the image lacks are written empty; rows beyond the cell height are not written.
        for (int y = 0; y < font.cellHeight; ++y) {
            for (int x = 0; x < c.width(); ++x)
                out += (y < c.pixels.height() && c.pixels.pixel(x, y)) ? '1' : '0';
            out += "\r\n";
        }
    }
    return out;
}

ZorFont parseFontFile(const std::string& text) {
    const std::vector<std::string_view> lines = firstLines(text, kMaxLines);
    if (lines.size() < 2) fail(text.empty() ? "the file is empty" : "it has fewer than two lines");

    std::string header(lines[0]);
    const bool extRange = splitField(header, ',') == "!";
    std::string unsortedText, sortedText;
    if (extRange && lines.size() > 3) {
        unsortedText = textAfterColon(std::string(lines[1]));
        sortedText = textAfterColon(std::string(lines[2]));
    }
    const int count = numberIn(splitField(header, ','), 1, kMaxCount, "line 1: the character count");
    const int firstCode = numberIn(splitField(header, ','), 0, kMaxCode, "line 1: the first code");
    const int cellWidth = numberIn(splitField(header, ','), 1, kMaxCellSize, "line 1: the cell width");
    const int cellHeight = numberIn(splitField(header, ','), 1, kMaxCellSize, "line 1: the cell height");
    if (firstCode + count - 1 > kMaxCode)
        fail("line 1: " + std::to_string(count) + " characters from code " + std::to_string(firstCode) +
             " run past code " + std::to_string(kMaxCode));
    const bool proportional = splitField(header, ',') == "proportional";
    const std::string name = splitField(header, ':');
    const FontLayoutNotes notes = readLayoutNotes(header, cellWidth, cellHeight);

    // Every character needs its line and cellHeight pixel lines; check before building anything.
    const std::size_t firstBlock = extRange ? 3 : 1;
    const std::size_t needed = firstBlock + std::size_t(count) * std::size_t(cellHeight + 1);
    if (lines.size() < needed)
        fail("it ends after line " + std::to_string(lines.size()) + "; " + std::to_string(count) +
             " characters of " + std::to_string(cellHeight) + " rows need " + std::to_string(needed) + " lines");

    ZorFont font = makeFont(firstCode, firstCode + count - 1, cellWidth, cellHeight, name, extRange,
                            unsortedText, sortedText);
    font.proportional = proportional;
    font.charset = notes.charset;
    font.descent = notes.descent;
    font.originX = notes.originX;
    std::size_t at = firstBlock;
    for (auto& c : font.chars) {
        const std::size_t lineNumber = at + 1;
        std::string line(lines[at++]);
        c.defined = splitField(line, ' ') == ".";
        splitField(line, ',');
        const int w = charWidth(splitField(line, ','), "line " + std::to_string(lineNumber) + ": the character width");
        c.pixels = BitImage(w, cellHeight);
        for (int y = 0; y < cellHeight; ++y) {
            const std::string_view row = lines[at++];
            for (int x = 0; x < w && std::size_t(x) < row.size(); ++x)
                if (row[std::size_t(x)] == '1' || row[std::size_t(x)] == '*') c.pixels.setPixel(x, y, true);
        }
    }
    applyMarks(font);
    return font;
}

void writeFontFile(ZorModel& model, const std::filesystem::path& path) {
    if (!model.hasFont()) return;
    writeFileAtomically(path, formatFontFile(model.font()));
    model.markSaved();
}

void readFontFile(ZorModel& model, const std::filesystem::path& path) {
    std::string text;
    try {
        text = readInputFile(path, kMaxFileBytes);
    } catch (const DotwerkError& e) {
        fail(e.what());
    }
    ZorFont font;
    try {
        font = parseFontFile(text);
    } catch (const ZorFileError&) {
        throw;
    } catch (const std::exception& e) {
        fail(e.what());
    }
    model.replaceFont(std::move(font));
}

std::string proposedFileName(const ZorFont& font) {
    return font.name + "_" + std::to_string(font.cellWidth) + "x" + std::to_string(font.cellHeight) +
           "_range_" + std::to_string(font.firstCode) + "-" + std::to_string(font.lastCode());
}

} // namespace dotwerk::zor
