// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shell/CName.h"

#include <gtest/gtest.h>

using namespace dotwerk;

// Each case gives a name and a piece of text that the message from cNameProblem must contain. A
// null piece means cNameProblem returns nothing for that name.
TEST(CName, ProblemsNameTheCharacterOrTheReason) {
    struct Case {
        const char* name;
        const char* problem; // part of the message; nullptr: the name stands
    } cases[] = {
        {"picture", nullptr},
        {"_logo2", nullptr},
        {"picture\xE6", "cannot hold \xE2\x80\x9E\xC4\x87\xE2\x80\x9D"},
        {"my table", "cannot hold a blank"},
        {"a-b", "cannot hold \xE2\x80\x9E-\xE2\x80\x9D"},
        {"tab\there", "the control character 9"},
        {"2logo", "begins with a digit"},
        {"int", "keyword"},
        {"class", "keyword"},
        {"typeof", "keyword"},
        {"uint8_t", "declared by the headers"},
        {"__avr", "begins with __"},
        {"_Logo", "begins with _L"},
        {"", "cannot be empty"},
    };
    for (const auto& c : cases) {
        const auto problem = cNameProblem(c.name);
        if (!c.problem) {
            EXPECT_FALSE(problem) << c.name << ": " << *problem;
            continue;
        }
        ASSERT_TRUE(problem) << c.name;
        // The check only looks for the piece inside the message, so the wording around it may
        // change without failing the test.
        EXPECT_NE(problem->find(c.problem), std::string::npos) << c.name << ": " << *problem;
    }
}

TEST(CName, DerivedNamesAlwaysStand) {
    // Bytes that are not ASCII are turned into letters, and the blank becomes an underscore.
    EXPECT_EQ(toCName("\xA3\xF3\x64\x9F \xBF\xF3\xB3w"), "Lodz_zolw");
    // A leading digit gets an underscore put in front, so "3270" becomes "_3270".
    EXPECT_EQ(toCName("3270"), "_3270");
    EXPECT_EQ(toCName("int"), "int_");
    // The leading "__" is kept, and "x" is put before it, so "__x" becomes "x__x".
    EXPECT_EQ(toCName("__x"), "x__x");
    // The second argument is used when the text is empty.
    EXPECT_EQ(toCName("", "picture"), "picture");
    // Whatever toCName makes from a keyword, a leading digit, a header name, a reserved prefix or
    // bytes that are not ASCII must pass cNameProblem.
    for (const char* text : {"a.b", "\xDF", "9", "uint8_t", "_Q", "for", "\x80\x81"})
        EXPECT_FALSE(cNameProblem(toCName(text))) << text << " -> " << toCName(text);
}
