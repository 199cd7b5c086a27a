// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandLine.h"

#include "cli/CliSupport.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <deque>
#include <map>
#include <stdexcept>

namespace dotwerk::cli {

namespace {

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "é" is two bytes but one
// column. Help alignment and wrapping rely on this.
std::size_t columns(const std::string& text) {
    // UTF-8: count the bytes that start a character.
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// One entry per declared option. CLI11 writes into values and set through bound references, and
// Impl keeps these in a deque because emplace_back there never moves existing elements.
struct Declared {
    std::string name;      // "--size", "-o"
    std::string valueName; // "WxH"; empty for a flag
    std::string help;
    // Index into Impl::groups: the heading that was last when the option was declared.
    std::size_t group = 0;
    std::vector<std::string> values; // a value option: every value given
    bool set = false;                // a flag
    CLI::Option* option = nullptr;
};

// "--size: 1 required TEXT missing" names its option before the colon.
std::string optionOf(const std::string& message) {
    // With no colon, the whole message is returned.
    return message.substr(0, message.find(':'));
}

} // namespace

struct CommandLine::Impl {
    std::string usage, about, footer;
    std::vector<std::string> groups;
    std::deque<Declared> options;
    std::vector<std::string> positionals;
    // Filled by parse from parse_order; ordered() reads it.
    std::vector<std::pair<std::string, std::string>> order; // (name, value) as given
    CLI::App app;

    // A name not declared, or asked for as the wrong kind, is a mistake in the command's code, not
    // bad usage. It throws logic_error, so cliMain reports it with exit 1. With duplicate names,
    // the first declaration wins.
    const Declared& find(const std::string& name, bool wantValue) const {
        for (const auto& d : options)
            if (d.name == name) {
                if (d.valueName.empty() == wantValue)
                    throw std::logic_error(name + (wantValue ? " is a flag" : " takes a value"));
                return d;
            }
        throw std::logic_error(name + " was not declared");
    }
};

// set_help_flag() with no name removes CLI11's own help flag, because parse answers --help itself.
// allow_extras keeps unknown arguments in remaining() so parse can word the error.
CommandLine::CommandLine(std::string usage, std::string about) : impl_(std::make_unique<Impl>()) {
    impl_->usage = std::move(usage);
    impl_->about = std::move(about);
    impl_->app.set_help_flag();
    impl_->app.allow_extras(true);
    impl_->app.add_option("positionals", impl_->positionals);
}

CommandLine::~CommandLine() = default;

void CommandLine::group(std::string heading) {
    impl_->groups.push_back(std::move(heading));
}

// The signature splits at its first space: "--size WxH" takes a value, "--rle" is a flag. Options
// declared before any group fall under "Options". Value options keep every occurrence (TakeAll):
// value() gives the last, ordered() gives all.
void CommandLine::option(const std::string& signature, const std::string& help) {
    if (impl_->groups.empty()) impl_->groups.emplace_back("Options");
    Declared& d = impl_->options.emplace_back();
    const auto blank = signature.find(' ');
    d.name = signature.substr(0, blank);
    if (blank != std::string::npos) d.valueName = signature.substr(blank + 1);
    d.help = help;
    d.group = impl_->groups.size() - 1;
    if (d.valueName.empty()) {
        d.option = impl_->app.add_flag(d.name, d.set)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    } else {
        d.option = impl_->app.add_option(d.name, d.values)
                       ->expected(1)
                       ->allow_extra_args(false)
                       ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    }
}

void CommandLine::footer(std::string text) {
    impl_->footer = std::move(text);
}

bool CommandLine::parse(const std::vector<std::string>& args) {
    for (const auto& a : args)
        if (a == "--help" || a == "-h") {
            const std::string help = helpText();
            std::fwrite(help.data(), 1, help.size(), stdout);
            return false;
        }
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        impl_->app.parse(reversed);
    } catch (const CLI::ArgumentMismatch& e) {
        throw UsageError(optionOf(e.what()) + " needs a value");
    } catch (const CLI::ConversionError& e) {
        // "Could not convert: --rle = maybe"
        const std::string message = e.what();
        const auto colon = message.find(": "), equals = message.find(" = ");
        const std::string name = colon != std::string::npos && equals != std::string::npos
                                     ? message.substr(colon + 2, equals - colon - 2)
                                     : std::string("a flag");
        const std::string value = equals != std::string::npos ? message.substr(equals + 3) : std::string();
        throw UsageError(name + " is a flag: it takes yes or no, true or false, on or off, 1 or 0, not \"" + value +
                         "\"");
    } catch (const CLI::ParseError& e) {
        throw UsageError(e.what());
    }
    // "--" is dropped. A lone "-" stays a positional, meaning stdin. Anything longer that starts
    // with '-' is unknown, and "--foo=1" is named "--foo". Extras are appended after the
    // positionals CLI11 bound.
    for (const auto& extra : impl_->app.remaining()) {
        if (extra == "--") continue;
        if (extra.size() > 1 && extra[0] == '-')
            throw UsageError("unknown option " + extra.substr(0, extra.find('=')));
        impl_->positionals.push_back(extra);
    }
    // The values in the order they were given: CLI11 lists an option once per occurrence.
    std::map<const CLI::Option*, std::size_t> taken;
    for (const CLI::Option* o : impl_->app.parse_order())
        for (const auto& d : impl_->options)
            if (d.option == o && !d.valueName.empty()) {
                const std::size_t i = taken[o]++;
                if (i < d.values.size()) impl_->order.emplace_back(d.name, d.values[i]);
            }
    return true;
}

std::string CommandLine::optionsText() const {
    // One column for the descriptions of the whole command, so that its groups line up.
    std::size_t left = 0;
    auto specOf = [](const Declared& d) { return d.valueName.empty() ? d.name : d.name + " " + d.valueName; };
    for (const auto& d : impl_->options)
        left = std::max(left, columns(specOf(d)));
    // Widest signature plus 4, at most 28. Example: widest "--size WxH" (10) gives 14. "  --size
    // WxH" is 12 columns, and 12+2 fits, so it is padded to 14. Longer signatures get just two
    // spaces. --help does not count toward the width.
    const std::size_t column = std::min<std::size_t>(left + 4, 28);
    std::string text;
    auto entry = [&](const std::string& signature, const std::string& help) {
        std::string line = "  " + signature;
        if (columns(line) + 2 > column)
            line += "  ";
        else
            line += std::string(column - columns(line), ' ');
        // The help starts on the signature's line at its current column, and continuation lines
        // indent to the shared column.
        text += line + wrapText(help, kHelpWidth, columns(line), column) + "\n";
    };
    for (std::size_t g = 0; g < impl_->groups.size(); ++g) {
        if (g > 0) text += "\n";
        text += wrapText(impl_->groups[g] + ":", kHelpWidth, 0, 2) + "\n";
        for (const auto& d : impl_->options)
            if (d.group == g) entry(specOf(d), d.help);
        // --help closes the last group. When no group exists, the next line adds an "Options:"
        // heading for it alone.
        if (g + 1 == impl_->groups.size()) entry("--help", "this text");
    }
    if (impl_->groups.empty()) text += "Options:\n", entry("--help", "this text");
    return text;
}

std::string CommandLine::helpText() const {
    std::string text;
    std::size_t start = 0;
    // Each usage line gets its own line, the later ones indented by the width of "Usage: ".
    // Because the loop runs while start <= size, an empty usage still prints "Usage: ". A usage
    // ending in '\n' prints one more, blank, usage line.
    for (bool first = true; start <= impl_->usage.size(); first = false) {
        auto end = impl_->usage.find('\n', start);
        if (end == std::string::npos) end = impl_->usage.size();
        text += (first ? "Usage: " : "       ") + impl_->usage.substr(start, end - start) + "\n";
        start = end + 1;
    }
    // About is wrapped without indent. The footer is appended as given, unwrapped.
    text += "\n" + wrapText(impl_->about, kHelpWidth, 0, 0) + "\n\n" + optionsText();
    if (!impl_->footer.empty()) text += "\n" + impl_->footer;
    return text;
}

bool CommandLine::flag(const std::string& name) const {
    return impl_->find(name, false).set;
}

// The last occurrence, or nullopt when the option was never given.
std::optional<std::string> CommandLine::value(const std::string& name) const {
    const Declared& d = impl_->find(name, true);
    if (d.values.empty()) return std::nullopt;
    return d.values.back();
}

std::vector<std::pair<std::string, std::string>> CommandLine::ordered(const std::vector<std::string>& names) const {
    // Every name is checked as a declared value option, even if absent. The result keeps
    // command-line order across all the names.
    for (const auto& name : names)
        impl_->find(name, true);
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& entry : impl_->order)
        if (std::find(names.begin(), names.end(), entry.first) != names.end()) out.push_back(entry);
    return out;
}

// nullopt when absent. A value outside min..max is a UsageError from parseIntArg.
std::optional<int> CommandLine::intValue(const std::string& name, int min, int max) const {
    const auto text = value(name);
    if (!text) return std::nullopt;
    return parseIntArg(name, *text, min, max);
}

const std::vector<std::string>& CommandLine::positionals() const {
    return impl_->positionals;
}

// Runs of spaces collapse to one, and each '\n' starts a new line at indent. A word longer than
// width sits alone on its line, unsplit. firstIndent only counts columns already used; no indent
// is written before the first line. Example: width 10, "aaa bbb ccc": "aaa" reaches 3, "bbb" 7,
// and "ccc" would reach 11, so it moves down.
std::string wrapText(const std::string& text, std::size_t width, std::size_t firstIndent, std::size_t indent) {
    std::string out;
    std::size_t column = firstIndent;
    bool lineEmpty = true;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == '\n') {
            out += "\n" + std::string(indent, ' ');
            column = indent;
            lineEmpty = true;
            ++pos;
            continue;
        }
        if (text[pos] == ' ') {
            ++pos;
            continue;
        }
        auto end = text.find_first_of(" \n", pos);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(pos, end - pos);
        const std::size_t need = columns(word) + (lineEmpty ? 0 : 1);
        if (!lineEmpty && column + need > width) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
            lineEmpty = true;
        }
        if (!lineEmpty) out += ' ', ++column;
        out += word;
        column += columns(word);
        lineEmpty = false;
        pos = end;
    }
    return out;
}

} // namespace dotwerk::cli
