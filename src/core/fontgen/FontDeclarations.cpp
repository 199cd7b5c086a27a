// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/FontDeclarations.h"

#include "core/fontgen/FontSource.h"
#include "core/shell/CName.h"
#include "core/shell/Cp1250.h"
#include "core/shell/Error.h"
#include "core/shell/Text.h"

#include <algorithm>

namespace dotwerk {

namespace {

// tokenize sets word for every run of name bytes and leaves it false for each single [ ] ( ) or
// comma.
struct Token {
    std::string text;
    bool word = false; // a name or a keyword; else a digit run or one punctuation character
};

// The profile's texts are CP1250 while messages are UTF-8, so quoted parts are converted before
// they go into one.
std::string quotedText(std::string_view cp1250) { return "\"" + cp1250ToUtf8(cp1250) + "\""; }

// The words of a text, split at blanks and tabs.
std::vector<std::string> splitWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// Blanks and tabs only separate tokens; any other byte that is neither a name byte nor one of
// [](), throws with the role's label. "const uint8_t Font12pt[] PROGMEM" becomes const, uint8_t,
// Font12pt, [, ], PROGMEM.
std::vector<Token> tokenize(std::string_view text, const std::string& label) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (isCNameByte(c)) {
            std::size_t end = i;
            while (end < text.size() && isCNameByte(text[end])) ++end;
            const std::string run(text.substr(i, end - i));
            tokens.push_back({run, true}); // a name that begins with a digit is told so by the name check
            i = end;
        } else if (std::string_view("[](),").find(c) != std::string_view::npos) {
            tokens.push_back({std::string(1, c), false});
            ++i;
        } else {
            throw DotwerkError(label + ": a declaration cannot hold " + shownCharacter(c));
        }
    }
    return tokens;
}

std::string expectedType(DeclarationRole role) {
    switch (role) {
    case DeclarationRole::Bitmaps: return "uint8_t";
    case DeclarationRole::CharInfo: return "FONT_CHAR_INFO";
    case DeclarationRole::FontInfo: return "FONT_INFO";
    }
    return {};
}

bool typeFits(const std::string& words, DeclarationRole role) {
    // The bitmap array is read through a const uint8_t pointer: only the byte types fit it.
    if (role == DeclarationRole::Bitmaps) return words == "uint8_t" || words == "unsigned char";
    // The type words arrive joined by single blanks and without const.
    return words == expectedType(role);
}

// The filled format of the role with sample names: the font id with a style, and without.
std::string sampleFilled(std::string_view format, DeclarationRole role, bool styled) {
    // The font info always takes the unstyled id, as checkDeclaredNames fills it from its separate
    // infoId.
    const char* id = role == DeclarationRole::FontInfo || !styled ? "Font12pt" : "Font12pt_bold";
    return fillNamePlaceholder(format, id);
}

// Only DotwerkError becomes a message; any other exception passes on to the caller.
std::optional<std::string> problemOf(const auto& check) {
    try {
        check();
    } catch (const DotwerkError& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

} // namespace

std::string declarationLabel(DeclarationRole role) {
    switch (role) {
    case DeclarationRole::Bitmaps: return "Bitmaps";
    case DeclarationRole::CharInfo: return "Character info";
    case DeclarationRole::FontInfo: return "Font info";
    }
    return {};
}

// For "const uint8_t Font12pt[] PROGMEM", PROGMEM is dropped with five plain tokens before it, the
// last three are Font12pt [ ], the name stands at 2 and the attribute at 5 lies past the tail's
// end, so Font12pt is returned.
std::string declaredName(std::string_view filled, DeclarationRole role) {
    const std::string label = declarationLabel(role);
    const std::vector<Token> tokens = tokenize(filled, label);
    const bool array = role != DeclarationRole::FontInfo;
    const std::string shown = quotedText(filled);

    // PROGMEM may stand before the type, between its words and after the declarator; what is left
    // must be [const] type name [ "[]" ]. Other attributes are refused: the host compilers that
    // check the same text warn about avr-gcc's own ones.
    std::vector<Token> plain;
    std::vector<std::size_t> attributeAt; // how many plain tokens stood before each PROGMEM
    bool progmem = false;
    for (const Token& token : tokens) {
        if (token.text == "__attribute__")
            throw DotwerkError(label + ": " + shown + " holds an __attribute__; write PROGMEM instead");
        if (token.text == "PROGMEM") {
            progmem = true;
            attributeAt.push_back(plain.size());
            continue;
        }
        plain.push_back(token);
    }

    // Arrays must end in name, "[" and "]", records in the name; needing more tokens than the tail
    // leaves at least one for the type. "Font12pt[10]" fails, as "10" stands where "[" must.
    const std::size_t tail = array ? 3 : 1;
    const bool shaped = plain.size() > tail && plain[plain.size() - tail].word &&
                        (!array || (plain[plain.size() - 2].text == "[" && plain.back().text == "]"));
    if (!shaped) {
        throw DotwerkError(label + ": " + shown +
                           (array ? " declares no array: write the type, then the name and [] (for example "
                                    "const " + expectedType(role) + " {0}Name[] PROGMEM)"
                                  : " declares no record: write the type, then the name (for example "
                                    "const FONT_INFO {0} PROGMEM)"));
    }
    const std::size_t nameAt = plain.size() - tail;
    // In "const uint8_t Font12pt PROGMEM []" PROGMEM is recorded at 3, past the name at 2 and
    // before the end at 5, so it is refused; one after "]" is recorded at 5 and allowed.
    for (const std::size_t at : attributeAt)
        if (at > nameAt && at < plain.size())
            throw DotwerkError(label + ": " + shown + " puts PROGMEM between the name and []");

    std::string typeWords;
    int consts = 0;
    // Every token before the name must be a word, so a parenthesis or comma there is refused;
    // const is counted wherever it stands, so "uint8_t const" passes like "const uint8_t".
    for (std::size_t i = 0; i < nameAt; ++i) {
        if (!plain[i].word)
            throw DotwerkError(label + ": " + shown + " holds \"" + plain[i].text + "\" before the name");
        if (plain[i].text == "const") {
            ++consts;
            continue;
        }
        typeWords += (typeWords.empty() ? "" : " ") + plain[i].text;
    }
    if (consts > 1) throw DotwerkError(label + ": " + shown + " says const more than once");
    // "const unsigned char" gives the type words "unsigned char", which fit the bitmaps only.
    if (!typeFits(typeWords, role)) {
        throw DotwerkError(label + ": " + shown + " declares " + (typeWords.empty() ? "no type" : quotedText(typeWords)) +
                           "; the font needs " +
                           (role == DeclarationRole::Bitmaps ? std::string("uint8_t or unsigned char")
                                                             : expectedType(role)) +
                           " there");
    }
    // Without PROGMEM a declaration needs no const.
    if (progmem && consts == 0)
        throw DotwerkError(label + ": " + shown + " puts a variable into program memory (PROGMEM) without const, "
                                                  "which avr-gcc refuses");
    const std::string name = plain[nameAt].text;
    // The name goes through the CName rules, which also refuse one that begins with a digit.
    if (const auto problem = cNameProblem(name)) throw DotwerkError(label + ": " + shown + ": " + *problem);
    return name;
}

std::optional<std::string> declarationProblem(std::string_view format, DeclarationRole role) {
    return problemOf([&] {
        // Both sample ids must give a sound declaration; the first failure's message is returned.
        for (const bool styled : {false, true}) declaredName(sampleFilled(format, role, styled), role);
    });
}

std::optional<IntegerRange> integerTypeRange(std::string_view type) {
    // Words as typed, any blanks between them; the range is what both the AVR (int 16 bits) and
    // the host hold.
    std::string words;
    // Blank runs collapse to one blank, so "unsigned   int" reads as "unsigned int".
    for (const auto& word : splitWords(type)) words += (words.empty() ? "" : " ") + word;
    struct Known {
        const char* names;
        IntegerRange range;
    };
    // char gets 0 to 127, the values it holds whether signed or unsigned; long long and the 64-bit
    // types are not listed and give none.
    static const Known kKnown[] = {
        {"|uint8_t|unsigned char|uint_least8_t|uint_fast8_t|", {0, 255}},
        {"|int8_t|signed char|int_least8_t|int_fast8_t|", {-128, 127}},
        {"|char|", {0, 127}},
        {"|uint16_t|unsigned short|unsigned short int|unsigned int|unsigned|uint_least16_t|uint_fast16_t|", {0, 65535}},
        {"|int16_t|short|short int|signed short|signed short int|int|signed int|signed|int_least16_t|int_fast16_t|",
         {-32768, 32767}},
        {"|uint32_t|unsigned long|unsigned long int|uint_least32_t|uint_fast32_t|", {0, 4294967295LL}},
        {"|int32_t|long|long int|signed long|signed long int|int_least32_t|int_fast32_t|",
         {-2147483648LL, 2147483647LL}},
    };
    if (words.empty()) return std::nullopt;
    for (const auto& known : kKnown)
        if (std::string_view(known.names).find("|" + words + "|") != std::string_view::npos) return known.range;
    return std::nullopt;
}

std::optional<std::string> integerTypeProblem(std::string_view type, std::string_view label) {
    if (integerTypeRange(type)) return std::nullopt;
    return std::string(label) + ": " + quotedText(type) +
           " is no integer type the descriptors can have (for example uint8_t, uint16_t, unsigned int)";
}

std::optional<std::string> includeBlockProblem(const std::vector<std::string>& lines) {
    // Messages count lines from 1.
    const auto at = [](std::size_t line) { return "the include block, line " + std::to_string(line + 1) + ": "; };
    const auto placeholderAt = [](std::string_view text, std::size_t pos) -> const char* {
        if (text.substr(pos, 10) == "{filename}") return "{filename}";
        if (text.substr(pos, 6) == "{data}") return "{data}";
        return nullptr;
    };
    bool inComment = false;
    std::size_t opened = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        const std::string_view trimmed = trimBlanks(line);
        // A trailing backslash is refused even inside a comment; the line is checked without its
        // end blanks, before it is scanned.
        if (!trimmed.empty() && trimmed.back() == '\\')
            return at(n) + "it ends with a backslash, which joins it to the next line";
        // The block-comment state carries across lines and a // outside one ends the line's scan:
        // `#include "x.h" // {filename}` passes, as the quoted name is skipped and the placeholder
        // stands after //.
        for (std::size_t j = 0; j < line.size();) {
            if (inComment) {
                const auto end = line.find("*/", j);
                if (end == std::string_view::npos) break;
                inComment = false;
                j = end + 2;
                continue;
            }
            const std::string_view rest = line.substr(j);
            if (rest.starts_with("//")) break;
            if (rest.starts_with("/*")) {
                inComment = true;
                opened = n;
                j += 2;
                continue;
            }
            if (rest.starts_with("*/")) return at(n) + "*/ closes no comment";
            if (const char* placeholder = placeholderAt(line, j))
                return at(n) + std::string(placeholder) + " stands outside a comment; put it into one (// or /* */)";
            if (line[j] == '"' || line[j] == '\'') {
                const char quote = line[j];
                std::size_t k = j + 1;
                for (; k < line.size() && line[k] != quote; ++k) {
                    // A backslash skips the next character, so an escaped quote does not end the
                    // quoted text.
                    if (line[k] == '\\') ++k;
                    else if (placeholderAt(line, k))
                        return at(n) + std::string(placeholderAt(line, k)) + " stands in a quoted text; put it into a comment";
                }
                if (k >= line.size()) return at(n) + "a quote " + std::string(1, quote) + " is not closed on its line";
                j = k + 1;
                continue;
            }
            ++j;
        }
    }
    if (inComment) return at(opened) + "/* opens a comment that the include block does not close";
    return std::nullopt;
}

std::optional<std::string> profileProblem(const OutputProfile& profile) {
    const std::pair<const std::string*, DeclarationRole> declarations[] = {
        {&profile.bitmapsDecl, DeclarationRole::Bitmaps},
        {&profile.charInfoDecl, DeclarationRole::CharInfo},
        {&profile.fontInfoDecl, DeclarationRole::FontInfo}};
    // Checks run in a fixed order and the first problem wins: the declarations, both integer
    // types, the include block, then the names against each other.
    for (const auto& [format, role] : declarations)
        if (auto problem = declarationProblem(*format, role)) return problem;
    if (auto problem = integerTypeProblem(profile.type8, "8-bit typ")) return problem;
    if (auto problem = integerTypeProblem(profile.type16, "16-bit typ")) return problem;
    if (auto problem = includeBlockProblem(profile.includeBlock)) return problem;
    return problemOf([&] {
        // Both sample ids are checked, the font info always with the unstyled one.
        for (const bool styled : {false, true})
            checkDeclaredNames(profile, styled ? "Font12pt_bold" : "Font12pt", "Font12pt");
    });
}

DeclaredNames checkDeclaredNames(const OutputProfile& profile, std::string_view fontId, std::string_view infoId) {
    DeclaredNames names;
    names.bitmaps = declaredName(fillNamePlaceholder(profile.bitmapsDecl, fontId), DeclarationRole::Bitmaps);
    names.charInfo = declaredName(fillNamePlaceholder(profile.charInfoDecl, fontId), DeclarationRole::CharInfo);
    names.fontInfo = declaredName(fillNamePlaceholder(profile.fontInfoDecl, infoId), DeclarationRole::FontInfo);
    // Names the text declares besides these, and the types it uses.
    std::vector<std::string> taken = {"FONT_CHAR_INFO",  "FONT_INFO", "FONT_CHAR_BLOCK", "FONT_BLOCK_INFO",
                                      "FontNames",       "_" + std::string(fontId), std::string(fontId) + "Blocks",
                                      "uint8_t",         "uint16_t"};
    for (const auto* type : {&profile.type8, &profile.type16})
        for (const auto& word : splitWords(*type)) taken.push_back(word);
    const std::pair<const std::string*, DeclarationRole> declared[] = {{&names.bitmaps, DeclarationRole::Bitmaps},
                                                                       {&names.charInfo, DeclarationRole::CharInfo},
                                                                       {&names.fontInfo, DeclarationRole::FontInfo}};
    // Each name is checked against taken and against the names before it, so each pair is compared
    // once; bitmaps and character info both named Font12pt fail with both labels.
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& [name, role] = declared[i];
        if (std::find(taken.begin(), taken.end(), *name) != taken.end())
            throw DotwerkError(declarationLabel(role) + ": the name " + quotedText(*name) +
                               " is taken by the font's C text itself");
        for (std::size_t k = 0; k < i; ++k)
            if (*declared[k].first == *name)
                throw DotwerkError(declarationLabel(role) + " and " + declarationLabel(declared[k].second) +
                                   " both declare " + quotedText(*name) + "; give them different names");
    }
    return names;
}

} // namespace dotwerk
