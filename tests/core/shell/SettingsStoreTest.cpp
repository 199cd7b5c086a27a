#include "core/shell/SettingsStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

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
        test::TempFolder dir;
        SettingsStore store(dir.file("settings.conf"));
        if (c.stored == ReadCase::Text) {
            ASSERT_TRUE(store.writeText("Value", c.text));
        }
        if (c.stored == ReadCase::Number) {
            ASSERT_TRUE(store.writeNumber("Value", c.number));
        }
        EXPECT_EQ(store.readInt("value", 99), c.intRead);
        EXPECT_EQ(store.readBool("VALUE", false), c.boolRead);
        EXPECT_EQ(store.readText("Value", "dflt"), c.textRead);
    }
}

TEST(SettingsStore, AbsentStoreGivesDefaultsAndFirstWriteCreatesIt) {
    test::TempFolder dir;
    const auto file = dir.path() / "not" / "yet" / "settings.conf";
    SettingsStore store(file);
    EXPECT_EQ(store.readInt("Spliter1", 272), 272);
    EXPECT_EQ(store.readText("SaveInitDir", "/home/u"), "/home/u");
    EXPECT_TRUE(store.readBool("ShowBitMap", true));
    EXPECT_FALSE(std::filesystem::exists(file));

    EXPECT_TRUE(store.writeText("SaveInitDir", ""));
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(store.readText("SaveInitDir", "/home/u"), "");
}

TEST(SettingsStore, WritesReplaceAndNothingIsCached) {
    test::TempFolder dir;
    SettingsStore a(dir.file("s.conf"));
    SettingsStore b(dir.file("s.conf"));
    EXPECT_TRUE(a.writeInt("fontsize", 12));
    EXPECT_TRUE(b.writeInt("FontSize", 14));
    EXPECT_EQ(a.readInt("fontsize", 0), 14);
    EXPECT_TRUE(a.writeBool("fontsize", true)); // another kind replaces it too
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
    SettingsStore store(dir.path() / "blocker" / "settings.conf");
    EXPECT_FALSE(store.writeInt("x", 1));
    EXPECT_EQ(store.readInt("x", 5), 5);
}
