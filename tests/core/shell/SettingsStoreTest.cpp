// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shell/SettingsStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace dotwerk;

namespace {

// How a value was stored, and what each kind of read gives for it.
struct ReadCase {
    const char* what;
    enum { Text, Number, Absent } stored;
    const char* text;
    std::uint32_t number;
    std::int32_t intRead;  // readInt(name, 99)
    bool boolRead;         // readBool(name, false)
    const char* textRead;  // readText(name, "dflt")
};

// Across these cases, readInt parses only texts that hold a whole number. readBool gives true only
// for a nonzero stored number, and the text "1" still reads false. readText gives the default for
// anything not stored as text.
const ReadCase kReadCases[] = {
    {"integer text 12abc", ReadCase::Text, "12abc", 0, 99, false, "12abc"},
    {"integer text -5", ReadCase::Text, "-5", 0, -5, false, "-5"},
    {"integer text 272", ReadCase::Text, "272", 0, 272, false, "272"},
    {"boolean stored as text", ReadCase::Text, "1", 0, 1, false, "1"},
    {"boolean number 7", ReadCase::Number, "", 7, 99, true, "dflt"},
    {"boolean number 0", ReadCase::Number, "", 0, 99, false, "dflt"},
    {"empty text stays empty", ReadCase::Text, "", 0, 99, false, ""},
    {"absent value", ReadCase::Absent, "", 0, 99, false, "dflt"},
    {"text with line breaks", ReadCase::Text, "a\r\nb\\c", 0, 99, false, "a\r\nb\\c"},
};

} // namespace

TEST(SettingsStore, ReadRulesPerKind) {
    for (const auto& c : kReadCases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh folder and store, so a value written by one case cannot answer
        // the next.
        test::TempFolder dir;
        SettingsStore store(dir.file("settings.conf"));
        if (c.stored == ReadCase::Text) {
            ASSERT_TRUE(store.writeText("Value", c.text));
        }
        if (c.stored == ReadCase::Number) {
            ASSERT_TRUE(store.writeNumber("Value", c.number));
        }
        // The value is written as "Value" and read as "value" and "VALUE": names match without
        // letter case.
        EXPECT_EQ(store.readInt("value", 99), c.intRead);
        EXPECT_EQ(store.readBool("VALUE", false), c.boolRead);
        EXPECT_EQ(store.readText("Value", "dflt"), c.textRead);
    }
}

// A NUL byte in a text must not make the whole file look foreign (and be moved aside) at the next read.
TEST(SettingsStore, TextWithANulByteReadsBackAndKeepsTheOthers) {
    test::TempFolder dir;
    SettingsStore store(dir.file("settings.conf"));
    ASSERT_TRUE(store.writeInt("Spliter1", 300));
    // These are 13 bytes with a NUL in the middle. The length is passed so the string does not
    // stop at the NUL.
    const std::string text("C:\\fonts\0tail", 13);
    ASSERT_TRUE(store.writeText("last_folder", text));
    EXPECT_EQ(store.readText("last_folder", ""), text);
    EXPECT_EQ(store.readInt("Spliter1", 0), 300);
    // No .bad copy means the next read took the file as its own and did not move it aside.
    EXPECT_FALSE(std::filesystem::exists(dir.file("settings.conf.bad")));
    // A NUL inside a name is refused with false, unlike a NUL inside a text.
    EXPECT_FALSE(store.writeText(std::string("a\0b", 3), "x"));
}

TEST(SettingsStore, AbsentStoreGivesDefaultsAndFirstWriteCreatesIt) {
    test::TempFolder dir;
    // Two folders above the file do not exist yet, so the first write has to create them.
    const auto file = dir.path() / "not" / "yet" / "settings.conf";
    SettingsStore store(file);
    EXPECT_EQ(store.readInt("Spliter1", 272), 272);
    EXPECT_EQ(store.readText("SaveInitDir", "/home/u"), "/home/u");
    EXPECT_TRUE(store.readBool("ShowBitMap", true));
    // Reads of an absent store give their defaults and create nothing on disk.
    EXPECT_FALSE(std::filesystem::exists(file));

    EXPECT_TRUE(store.writeText("SaveInitDir", ""));
    EXPECT_TRUE(std::filesystem::exists(file));
    // The empty text is stored as a value, so the default no longer comes back.
    EXPECT_EQ(store.readText("SaveInitDir", "/home/u"), "");
}

TEST(SettingsStore, WritesReplaceAndNothingIsCached) {
    test::TempFolder dir;
    // Two stores share one file. Each read goes to the file, so a write through b is seen through
    // a.
    SettingsStore a(dir.file("s.conf"));
    SettingsStore b(dir.file("s.conf"));
    EXPECT_TRUE(a.writeInt("fontsize", 12));
    // Written as "FontSize", this replaces a's "fontsize" rather than adding a second entry.
    EXPECT_TRUE(b.writeInt("FontSize", 14));
    EXPECT_EQ(a.readInt("fontsize", 0), 14);
    EXPECT_TRUE(a.writeBool("fontsize", true)); // another kind replaces it too
    // Once stored as a boolean, the value no longer reads as an integer, so the default -1 comes
    // back.
    EXPECT_EQ(b.readInt("fontsize", -1), -1);
    EXPECT_TRUE(b.readBool("fontsize", false));
}

TEST(SettingsStore, EmptyNameReadsDefaultAndWritesNothing) {
    test::TempFolder dir;
    SettingsStore store(dir.file("s.conf"));
    EXPECT_FALSE(store.writeText("", "x"));
    EXPECT_FALSE(store.writeInt("", 1));
    EXPECT_FALSE(store.writeBool("", true));
    EXPECT_EQ(store.readText("", "d"), "d");
    EXPECT_FALSE(std::filesystem::exists(dir.file("s.conf")));
}

TEST(SettingsStore, UnwritableLocationGivesFalse) {
    test::TempFolder dir;
    test::writeBytes(dir.file("blocker"), "a file, not a folder");
    // A plain file named blocker stands where a folder is needed, so the store's folder cannot be
    // made and the write gives false.
    SettingsStore store(dir.path() / "blocker" / "settings.conf");
    EXPECT_FALSE(store.writeInt("x", 1));
    EXPECT_EQ(store.readInt("x", 5), 5);
}

namespace {

// Collects what the store reports about files it moved aside, for the length of one test.
struct SetAsideLines {
    // These hold each report's line and the path the file went to, in the order the reports
    // arrive.
    std::vector<std::string> lines;
    std::vector<std::filesystem::path> movedTo;
    SetAsideLines() {
        // The listener is shared by all stores and captures this, so it must be removed before
        // this object ends.
        SettingsStore::setSetAsideListener([this](const SettingsStore::SetAside& setAside) {
            lines.push_back(setAside.line);
            movedTo.push_back(setAside.movedTo);
        });
    }
    // Setting an empty listener stops reporting, so later tests do not push into a destroyed
    // object.
    ~SetAsideLines() { SettingsStore::setSetAsideListener({}); }
};

std::string oversizedStore() {
    std::string text;
    // Lines are added while the size is at most kMaxFileBytes, so the loop ends only once the text
    // is past the limit.
    for (int i = 0; text.size() <= SettingsStore::kMaxFileBytes; ++i) text += "t:key" + std::to_string(i) + "=value\n";
    return text;
}

} // namespace

// A store that cannot be taken as a whole is kept byte for byte beside the new one and never
// replaced by the values written after it.
TEST(SettingsStore, UnusableStoreIsMovedAsideAndNeverOverwritten) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"larger than the limit", oversizedStore()},
        {"binary bytes only", std::string("\0\x01\x02\nt\0:fontsize=12\n", 19)},
        {"no value line at all", "[Settings]\nfontsize = 12\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder dir;
        const auto file = dir.file("settings.conf");
        test::writeBytes(file, c.bytes);
        SetAsideLines reported;
        SettingsStore store(file);

        // The first read meets the file, gives the default and moves the file aside.
        EXPECT_EQ(store.readInt("fontsize", 8), 8);
        ASSERT_TRUE(std::filesystem::exists(dir.file("settings.conf.bad")));
        // The set-aside copy keeps the original bytes unchanged.
        EXPECT_EQ(test::readBytes(dir.file("settings.conf.bad")), c.bytes);
        ASSERT_EQ(reported.lines.size(), 1u);
        // The single report names both the original path and the path the file was moved to.
        EXPECT_NE(reported.lines[0].find(file.string()), std::string::npos);
        EXPECT_NE(reported.lines[0].find(dir.file("settings.conf.bad").string()), std::string::npos);

        EXPECT_TRUE(store.writeInt("Spliter1", 200));
        // The new file holds only the written value; nothing from the unusable one is carried
        // over.
        EXPECT_EQ(test::readBytes(file), "t:Spliter1=200\n");
        EXPECT_EQ(test::readBytes(dir.file("settings.conf.bad")), c.bytes);
        // There is no second report: the write did not meet the unusable file again.
        EXPECT_EQ(reported.lines.size(), 1u);
    }
}

// Five good lines and a damaged one: the good ones stay in use, the damaged one is kept aside and
// named, and nothing is reported again at the next read.
TEST(SettingsStore, DamagedLinesAreSetAsideAndTheGoodOnesKept) {
    test::TempFolder dir;
    const auto file = dir.file("settings.conf");
    // These 21 bytes begin like a kw line but carry a NUL and control bytes.
    const std::string damaged("t:kw=1\0\x7f\x01garbage", 21);
    test::writeBytes(file, "t:fontsize=14\nt:kw=96\nt:kh=48\nn:ShowBitMap=0\n" + damaged +
                               "\nt:SaveInitDir=/home/u\n");
    SetAsideLines reported;
    SettingsStore store(file);

    EXPECT_EQ(store.readText("fontsize", "12"), "14");
    // The good kw=96 is read. The damaged line begins with t:kw=1 but is not taken as a value.
    EXPECT_EQ(store.readText("kw", "64"), "96");
    EXPECT_FALSE(store.readBool("ShowBitMap", true));
    EXPECT_EQ(store.readText("SaveInitDir", ""), "/home/u");
    // Only the damaged line, with its line break, goes to the .bad file.
    EXPECT_EQ(test::readBytes(dir.file("settings.conf.bad")), damaged + "\n");
    // The store file is rewritten without the damaged line, so it holds no NUL.
    EXPECT_EQ(test::readBytes(file).find('\0'), std::string::npos);
    ASSERT_EQ(reported.lines.size(), 1u);
    EXPECT_NE(reported.lines[0].find("line 5"), std::string::npos) << reported.lines[0];
    EXPECT_NE(reported.lines[0].find("settings.conf.bad"), std::string::npos);

    EXPECT_TRUE(store.writeInt("kh", 32));
    // After a write the good values are still there, and no new report is made.
    EXPECT_EQ(store.readText("kw", "64"), "96");
    EXPECT_EQ(reported.lines.size(), 1u);
}

TEST(SettingsStore, EarlierSetAsideCopiesAreKept) {
    test::TempFolder dir;
    const auto file = dir.file("settings.conf");
    test::writeBytes(dir.file("settings.conf.bad"), "first");
    test::writeBytes(dir.file("settings.conf.bad2"), "second");
    // Both .bad and .bad2 are already taken, so the new copy has to go to .bad3.
    test::writeBytes(file, std::string("\0third", 6));
    SetAsideLines reported;
    SettingsStore store(file);

    // The write is the first call to meet the damaged file, and it moves the file aside before
    // writing.
    EXPECT_TRUE(store.writeText("fontsize", "14")); // a write meets it first
    EXPECT_EQ(test::readBytes(dir.file("settings.conf.bad")), "first");
    EXPECT_EQ(test::readBytes(dir.file("settings.conf.bad2")), "second");
    EXPECT_EQ(test::readBytes(dir.file("settings.conf.bad3")), std::string("\0third", 6));
    EXPECT_EQ(store.readText("fontsize", ""), "14");
    ASSERT_EQ(reported.lines.size(), 1u);
    EXPECT_NE(reported.lines[0].find("settings.conf.bad3"), std::string::npos);
    // movedTo holds the exact path chosen, the first free numbered name.
    EXPECT_EQ(reported.movedTo[0], dir.file("settings.conf.bad3"));
}

TEST(SettingsStore, ReportsBeforeAListenerReachItLater) {
    test::TempFolder dir;
    const auto file = dir.file("settings.conf");
    test::writeBytes(file, std::string("\0", 1));
    // A temporary store meets the damaged file and reports it while no listener is set.
    EXPECT_EQ(SettingsStore(file).readInt("x", 3), 3);
    SetAsideLines reported; // set after the store met the file, as a window does
    // Setting a listener later still hands it the report made before.
    ASSERT_EQ(reported.lines.size(), 1u);
    EXPECT_NE(reported.lines[0].find("settings.conf.bad"), std::string::npos);
}

TEST(SettingsStore, LinesThatAreNoValueSurviveWritesAndTheSizeLimitHolds) {
    test::TempFolder dir;
    const auto file = dir.file("s.conf");
    // The file mixes a comment and a line with no name=value form with one good value line.
    test::writeBytes(file, "# kept\nt:a=1\nbroken line\n");
    SettingsStore store(file);
    EXPECT_TRUE(store.writeInt("b", 2));
    // The unknown lines stay in place and in order, and the new value is appended at the end.
    EXPECT_EQ(test::readBytes(file), "# kept\nt:a=1\nbroken line\nt:b=2\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("s.conf.bad")));

    // A value that would make the file too large for the next read is refused, the file kept.
    EXPECT_FALSE(store.writeText("huge", std::string(SettingsStore::kMaxFileBytes, 'x')));
    EXPECT_EQ(test::readBytes(file), "# kept\nt:a=1\nbroken line\nt:b=2\n");
}
