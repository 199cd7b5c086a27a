// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shell/IniFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace dotwerk;

TEST(IniDocument, ReadRules) {
    // Read back later as 2047 characters: the case table expects a longer value to be cut there,
    // not refused.
    const std::string longValue(3000, 'x');
    // Every line ends in CRLF. The section "[other]" is found as "Other" only because letter case
    // is ignored. The line starting with a semicolon is a comment, so no key named "; Comment"
    // exists.
    const IniDocument ini("[Main]\r\n"
                          "Plain=value\r\n"
                          "  Padded  =   spaced out   \r\n"
                          "Dq=\"  quoted  \"\r\n"
                          "Sq='single'\r\n"
                          "Half=\"open\r\n"
                          "Twice=\"\"a\"\"\r\n"
                          "Eq=a=b\r\n"
                          "Empty=\r\n"
                          "Num=-17\r\n"
                          "Bad=12abc\r\n"
                          "Long=" + longValue + "\r\n"
                          "; Comment=no\r\n"
                          "[other]\r\n"
                          "Plain=elsewhere\r\n");
    const struct {
        const char* section;
        const char* key;
        std::string expected;
    } cases[] = {
        {"main", "PLAIN", "value"},           // names match without letter case
        {"Main", "Padded", "spaced out"},     // blanks at both ends go
        {"Main", "Dq", "  quoted  "},         // then one pair of quotes
        {"Main", "Sq", "single"},
        {"Main", "Half", "\"open"},           // an unpaired quote stays
        {"Main", "Twice", "\"a\""},           // only one pair is taken off
        {"Main", "Eq", "a=b"},                // the value starts after the first "="
        {"Main", "Empty", ""},
        {"Main", "Long", std::string(2047, 'x')},
        {"Main", "Missing", "<default>"},
        {"Main", "; Comment", "<default>"},
        {"Other", "plain", "elsewhere"},
        {"Nope", "Plain", "<default>"},
    };
    // The default "<default>" differs from every stored value, even the empty one under Empty, so
    // a missing key or section cannot pass as found.
    for (const auto& c : cases) EXPECT_EQ(ini.readString(c.section, c.key, "<default>"), c.expected) << c.key;
    EXPECT_EQ(ini.readInt("Main", "Num", 0), -17);
    // "12abc" has trailing letters, so the whole value counts as no number and the default 5 comes
    // back, not 12.
    EXPECT_EQ(ini.readInt("Main", "Bad", 5), 5);
    EXPECT_EQ(ini.readInt("Main", "Missing", 6), 6);
}

TEST(IniDocument, WriteRulesChangeOnlyWhatTheyMust) {
    // The first line ends in a bare LF and the rest in CRLF. The expected texts keep that mix, so
    // untouched lines must be copied exactly as they were.
    const std::string before = "; my notes\n"
                               "[A]\r\n"
                               "one = 1\r\n"
                               "two=2\r\n"
                               "\r\n"
                               "[B]\r\n"
                               "x=y\r\n";
    // The key is found as "a"/"ONE" without letter case. The whole line "one = 1" becomes "ONE=9",
    // with the caller's spelling and no blanks. Erasing A takes its header, its keys and the blank
    // line before [B].
    const struct {
        const char* what;
        void (*change)(IniDocument&);
        std::string after;
    } cases[] = {
        {"existing key replaced in place", [](IniDocument& ini) { ini.writeString("a", "ONE", "9"); },
         "; my notes\n[A]\r\nONE=9\r\ntwo=2\r\n\r\n[B]\r\nx=y\r\n"},
        {"new key at the end of its section", [](IniDocument& ini) { ini.writeString("A", "three", "3"); },
         "; my notes\n[A]\r\none = 1\r\ntwo=2\r\nthree=3\r\n\r\n[B]\r\nx=y\r\n"},
        {"new section at the end of the file", [](IniDocument& ini) { ini.writeInt("C", "k", -4); },
         before + "[C]\r\nk=-4\r\n"},
        {"erasing a section removes only its lines", [](IniDocument& ini) { ini.eraseSection("a"); },
         "; my notes\n[B]\r\nx=y\r\n"},
        {"erasing a missing section changes nothing", [](IniDocument& ini) { ini.eraseSection("Z"); }, before},
    };
    // Each case starts from its own copy of before, so one change never shows in the next case's
    // result.
    for (const auto& c : cases) {
        IniDocument ini(before);
        c.change(ini);
        EXPECT_EQ(ini.text(), c.after) << c.what;
    }
}

TEST(IniDocument, FileWithoutFinalBreakGetsOneBeforeNewLines) {
    // The last line "k=v" has no break, so a CRLF must be added before the new key or the two
    // would run together.
    IniDocument ini("[A]\r\nk=v");
    ini.writeString("A", "n", "w");
    EXPECT_EQ(ini.text(), "[A]\r\nk=v\r\nn=w\r\n");
}

TEST(IniDocument, SaveCreatesAndLoadReadsBack) {
    test::TempFolder dir;
    // Loading a file that does not exist gives an empty document rather than an error.
    IniDocument ini = IniDocument::load(dir.file("missing.ini"));
    EXPECT_EQ(ini.text(), "");
    ini.writeString("S", "k", "v");
    ini.save(dir.file("new.ini"));
    // save creates the file and writes the text with CRLF line ends, the same bytes text() gives.
    EXPECT_EQ(test::readBytes(dir.file("new.ini")), "[S]\r\nk=v\r\n");
    // The section and key are asked for as "s" and "K" to show that letter case is still ignored
    // after a load.
    EXPECT_EQ(IniDocument::load(dir.file("new.ini")).readString("s", "K", ""), "v");
}
