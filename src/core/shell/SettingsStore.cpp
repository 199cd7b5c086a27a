#include "core/shell/SettingsStore.h"

#include "core/shell/FileIo.h"
#include "core/shell/Text.h"

#include <vector>

namespace dotwerk {

// File layout: one value a line, "t:<name>=<text>" or "n:<name>=<number>", with backslash, CR and
// LF in texts escaped as \\, \r and \n. Names compare without letter case, as registry names do.

namespace {

std::string escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}

std::string unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            out += next == 'r' ? '\r' : next == 'n' ? '\n' : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

struct Entry {
    char kind;
    std::string name;
    std::string value; // escaped form
};

std::vector<Entry> parse(const std::string& text) {
    std::vector<Entry> entries;
    for (const auto& line : splitLines(text)) {
        if (line.size() < 3 || line[1] != ':' || (line[0] != 't' && line[0] != 'n')) continue;
        const auto eq = line.find('=', 2);
        if (eq == std::string::npos) continue;
        entries.push_back({line[0], line.substr(2, eq - 2), line.substr(eq + 1)});
    }
    return entries;
}

bool validName(std::string_view name) {
    return !name.empty() && name.find_first_of("=\r\n") == std::string_view::npos;
}

} // namespace

bool SettingsStore::read(std::string_view name, Kind kind, std::string& value) const {
    if (!validName(name)) return false;
    const auto text = readFileText(file_, 4u * 1024u * 1024u);
    if (!text) return false;
    for (const auto& entry : parse(*text)) {
        if (!equalsNoCase(entry.name, name)) continue;
        if (entry.kind != (kind == Kind::Text ? 't' : 'n')) return false;
        value = unescape(entry.value);
        return true;
    }
    return false;
}

bool SettingsStore::write(std::string_view name, Kind kind, std::string_view value) const {
    if (!validName(name)) return false;
    try {
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
        auto entries = parse(readFileText(file_, 4u * 1024u * 1024u).value_or(std::string()));
        const char k = kind == Kind::Text ? 't' : 'n';
        bool replaced = false;
        for (auto& entry : entries) {
            if (equalsNoCase(entry.name, name)) {
                entry = {k, std::string(name), escape(value)};
                replaced = true;
                break;
            }
        }
        if (!replaced) entries.push_back({k, std::string(name), escape(value)});
        std::string out;
        for (const auto& entry : entries) out += std::string(1, entry.kind) + ":" + entry.name + "=" + entry.value + "\n";
        writeFileAtomically(file_, out);
        return true;
    } catch (...) {
        return false;
    }
}

std::int32_t SettingsStore::readInt(std::string_view name, std::int32_t fallback) const {
    std::string value;
    if (!read(name, Kind::Text, value)) return fallback;
    return parseInt32Or(value, fallback);
}

std::string SettingsStore::readText(std::string_view name, std::string_view fallback) const {
    std::string value;
    if (!read(name, Kind::Text, value)) return std::string(fallback);
    return value;
}

bool SettingsStore::readBool(std::string_view name, bool fallback) const {
    std::string value;
    if (!read(name, Kind::Number, value)) return fallback;
    const auto number = parseInt32(value);
    if (!number) return fallback;
    return *number != 0;
}

bool SettingsStore::writeInt(std::string_view name, std::int32_t value) const {
    return write(name, Kind::Text, std::to_string(value));
}

bool SettingsStore::writeText(std::string_view name, std::string_view value) const {
    return write(name, Kind::Text, value);
}

bool SettingsStore::writeBool(std::string_view name, bool value) const {
    return write(name, Kind::Number, value ? "1" : "0");
}

bool SettingsStore::writeNumber(std::string_view name, std::uint32_t value) const {
    return write(name, Kind::Number, std::to_string(std::int32_t(value)));
}

} // namespace dotwerk
