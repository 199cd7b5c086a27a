// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dotwerk::cli {

// One command's options, read with CLI11, and its help in the one layout every command shares:
// the usage lines, what the command does, the options under their group headings (each with --help),
// then any closing text, all wrapped at 100 columns. A command declares its options, parses, then
// asks for what was given.
class CommandLine {
  public:
    // usage: the command lines without "Usage: " (several separated by '\n'); about: what it does.
    CommandLine(std::string usage, std::string about);
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // The options declared after this come under the heading.
    void group(std::string heading);
    // "--name" or "-o" is a flag, "--name VALUE" takes one value ("--name VALUE" or "--name=VALUE").
    // A flag also takes a boolean, --name=yes / no, true / false, on / off, 1 / 0, in any case, as the
    // manifest writes it. help may hold '\n' where a line must break.
    void option(const std::string& signature, const std::string& help);
    // Text after the options, as it stands (not wrapped).
    void footer(std::string text);

    // Reads the arguments; false when they ask for help (-h, --help), which is then printed on stdout.
    // Throws UsageError for an unknown option or a value that is missing or no boolean.
    bool parse(const std::vector<std::string>& args);

    std::string helpText() const;
    // The option groups alone, for a help that puts several commands together.
    std::string optionsText() const;

    // After parse: a flag given (the last of several wins); a value option's last value.
    bool flag(const std::string& name) const;
    std::optional<std::string> value(const std::string& name) const;
    // Every value of any of the names, in command-line order, as (name, value).
    std::vector<std::pair<std::string, std::string>> ordered(const std::vector<std::string>& names) const;
    // A whole number from min to max; throws UsageError.
    std::optional<int> intValue(const std::string& name, int min, int max) const;
    // The arguments that are no option, in order ("-" among them: stdin).
    const std::vector<std::string>& positionals() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Breaks text into lines of at most width columns (UTF-8 counted by characters), the first line
// after firstIndent, the others after indent blanks; '\n' in the text breaks as well.
std::string wrapText(const std::string& text, std::size_t width, std::size_t firstIndent, std::size_t indent);

// Every help and list line is at most this wide.
constexpr std::size_t kHelpWidth = 100;

} // namespace dotwerk::cli
