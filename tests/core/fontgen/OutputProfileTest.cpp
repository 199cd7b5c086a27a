// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fontgen/OutputProfile.h"
#include "core/shell/Error.h"
#include "core/shell/IniFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

using namespace dotwerk;

namespace {
// Starts from the start values and changes both modes, both pixel counts, the 8-bit type and the
// bitmaps declaration, so a round trip shows each of these is written and read back; its include
// block is defaultIncludeBlock(), which the round-trip test expects to load as
// startIncludeBlock().
OutputProfile sample() {
    OutputProfile p = OutputProfile::startValues();
    p.heightMode = 1;
    p.widthMode = 1;
    p.interspacePixels = 4;
    p.spacePixels = 5;
    p.type8 = "u8";
    p.bitmapsDecl = "const u8 bitmaps_without_placeholder[]";
    p.includeBlock = defaultIncludeBlock();
    return p;
}
} // namespace

// The exact bytes: CRLF line ends, the [USTAWIENIA] keys in a fixed order with the start values
// (modes 0, interspace 3, space 2), the "{0}" placeholders written as they are, then one
// strings<n> key per include line, counted from 0.
TEST(OutputProfile, NewFileHasTheLinesInOrder) {
    test::TempFolder dir;
    OutputProfile p = OutputProfile::startValues();
    p.includeBlock = {"#include <x.h>", "// two"};
    saveProfile(dir.file("p.ini"), p);
    EXPECT_EQ(test::readBytes(dir.file("p.ini")),
              "[USTAWIENIA]\r\nUST_height=0\r\nUST_width=0\r\nUST_interspace_px=3\r\nUST_space_px=2\r\n"
              "UST_8_bit_typ=uint8_t\r\nUST_16_bit_typ=uint16_t\r\n"
              "UST_bitmaps=const uint8_t {0}Bitmaps[] PROGMEM\r\n"
              "UST_char_info=const FONT_CHAR_INFO {0}Descriptors[] PROGMEM\r\n"
              "UST_font_info=const FONT_INFO {0} PROGMEM\r\n"
              "[owner_settings]\r\nstrings0=#include <x.h>\r\nstrings1=// two\r\n");
}

TEST(OutputProfile, SaveAndLoadRoundTrip) {
    test::TempFolder dir;
    const OutputProfile p = sample();
    saveProfile(dir.file("p.ini"), p);
    OutputProfile back = loadProfile(dir.file("p.ini"));
    // Blanks at both ends of include lines do not survive the INI rules.
    OutputProfile expected = p;
    // Only the include block differs from what was saved, so every other field must survive the
    // file unchanged.
    expected.includeBlock = startIncludeBlock();
    EXPECT_EQ(back, expected);
}

TEST(OutputProfile, EmptyIncludeBlockSavesAsEmptyFlag) {
    test::TempFolder dir;
    OutputProfile p = sample();
    p.includeBlock.clear();
    saveProfile(dir.file("p.ini"), p);
    const auto text = test::readBytes(dir.file("p.ini"));
    // An empty block is not written as no keys but as the one flag key, and loading the flag gives
    // an empty block again.
    EXPECT_NE(text.find("[owner_settings]\r\nstringsEmptyFlag=Empty\r\n"), std::string::npos);
    EXPECT_TRUE(loadProfile(dir.file("p.ini")).includeBlock.empty());
}

TEST(OutputProfile, LoadCases) {
    const struct {
        const char* what;
        std::string file;
        OutputProfile expected;
    } cases[] = {
        {"no sections: missing-key values", "just text\r\n", [] {
             // With no keys at all each field keeps its default-constructed value, except the two
             // pixel counts, which read as 0.
             OutputProfile p;
             p.interspacePixels = 0;
             p.spacePixels = 0;
             return p;
         }()},
        {"owner_settings only; file order, odd keys dropped",
         "[owner_settings]\r\nstrings10=ten\r\nstringsX=no\r\nStrings3=three\r\nstrings2=two\r\nother=no\r\n"
         "strings=no\r\n",
         [] {
             OutputProfile p;
             p.interspacePixels = 0;
             p.spacePixels = 0;
             // Lines come in file order, not by their number (strings10 before strings2); the
             // "strings" prefix matches in any letter case, and keys with no number or a
             // non-numeric suffix are dropped.
             p.includeBlock = {"ten", "three", "two"};
             return p;
         }()},
        {"empty values and bad numbers",
         "[ustawienia]\r\nust_width=x1\r\nUST_space_px= 7 \r\nUST_8_bit_typ=\r\nUST_height=5\r\n"
         "[owner_settings]\r\nstrings0=\"  quoted  \"\r\nstrings1=  padded  \r\n",
         [] {
             OutputProfile p;
             // Section and key names also match in any letter case; "x1" reads as 0 and " 7 " as
             // 7, an empty type stays empty, and quotes keep inner blanks while unquoted values
             // are trimmed.
             p.heightMode = 0; // 5 is no mode
             p.widthMode = 0;
             p.interspacePixels = 0;
             p.spacePixels = 7;
             p.type8 = "";
             p.includeBlock = {"  quoted  ", "padded"};
             return p;
         }()},
        {"EmptyFlag wins over lines",
         "[owner_settings]\r\nstrings0=a\r\nstringsEmptyFlag=Empty\r\n", [] {
             // The flag empties the block even though a line comes before it.
             OutputProfile p;
             p.interspacePixels = 0;
             p.spacePixels = 0;
             return p;
         }()},
    };
    for (const auto& c : cases) {
        test::TempFolder dir;
        test::writeBytes(dir.file("p.ini"), c.file);
        EXPECT_EQ(loadProfile(dir.file("p.ini")), c.expected) << c.what;
    }
}

// Stored numbers end in uint8_t fields of the font record and in two-entry mode lists.
TEST(OutputProfile, StoredNumbersAreClampedToTheirFields) {
    // Pixel counts are clamped to 0..255, so the int32 extremes become 0 and 255; a mode other
    // than 0 or 1 is not clamped but reset to 0, as 2, -1 and 2147483647 show.
    const struct {
        const char* stored;
        std::int32_t heightMode, widthMode, interspace, space;
    } cases[] = {
        {"UST_interspace_px=-2147483648\r\nUST_space_px=2147483647", 0, 0, 0, 255},
        {"UST_interspace_px=256\r\nUST_space_px=-1", 0, 0, 255, 0},
        {"UST_interspace_px=255\r\nUST_space_px=0\r\nUST_height=1\r\nUST_width=1", 1, 1, 255, 0},
        {"UST_height=-1\r\nUST_width=2", 0, 0, 0, 0},
        {"UST_height=2147483647\r\nUST_width=-2147483648", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        test::TempFolder dir;
        test::writeBytes(dir.file("p.ini"), std::string("[USTAWIENIA]\r\n") + c.stored + "\r\n");
        const OutputProfile p = loadProfile(dir.file("p.ini"));
        EXPECT_EQ(p.heightMode, c.heightMode);
        EXPECT_EQ(p.widthMode, c.widthMode);
        EXPECT_EQ(p.interspacePixels, c.interspace);
        EXPECT_EQ(p.spacePixels, c.space);
    }
}

TEST(OutputProfile, MissingFileOrFolderGivesMissingKeyValues) {
    test::TempFolder dir;
    OutputProfile expected;
    expected.interspacePixels = 0;
    expected.spacePixels = 0;
    EXPECT_EQ(loadProfile(dir.file("none.ini")), expected);
    // A path naming a folder reads like a missing file, not as an error.
    EXPECT_EQ(loadProfile(dir.path()), expected); // no selection: the folder itself
}

TEST(OutputProfile, SavingOverAProfileKeepsForeignSections) {
    test::TempFolder dir;
    test::writeBytes(dir.file("p.ini"), "[Mine]\r\nkeep=me\r\n[USTAWIENIA]\r\nUST_width=1\r\nmyKey=x\r\n"
                                        "[owner_settings]\r\nstrings0=old\r\nstrings1=old2\r\n[Tail]\r\nt=1\r\n");
    OutputProfile p = OutputProfile::startValues();
    p.includeBlock = {"new"};
    saveProfile(dir.file("p.ini"), p);
    const auto text = test::readBytes(dir.file("p.ini"));
    // The key already present is rewritten in place and the foreign key stays where it was; keys
    // the file lacked, such as UST_height, are added after the section's existing lines.
    EXPECT_EQ(text.rfind("[Mine]\r\nkeep=me\r\n[USTAWIENIA]\r\nUST_width=0\r\nmyKey=x\r\nUST_height=0\r\n", 0), 0u)
        << text;
    // The include section is written again at the end of the file, after the foreign [Tail]
    // section, and none of the old lines remain.
    EXPECT_NE(text.find("[Tail]\r\nt=1\r\n[owner_settings]\r\nstrings0=new\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("old"), std::string::npos);
}

TEST(OutputProfile, FailedSaveKeepsTheOldFile) {
    // A file size limit makes the write fail half-way, for root too.
    test::TempFolder dir;
    const std::string old = "[USTAWIENIA]\r\nUST_width=1\r\n";
    test::writeBytes(dir.file("p.ini"), old);
    // The current limits are kept so the same values can be put back after the save.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // By POSIX default SIGXFSZ ends the process when the limit is passed; ignored, the write fails
    // with an error instead, which saveProfile must turn into a DotwerkError.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 64 bytes is far less than a start-values profile, whose text in the first test runs to
    // several hundred bytes, so the write cannot finish.
    small.rlim_cur = 64;
    ::setrlimit(RLIMIT_FSIZE, &small);
    bool failed = false;
    try {
        saveProfile(dir.file("p.ini"), OutputProfile::startValues());
    } catch (const DotwerkError& e) {
        failed = std::string(e.what()).rfind("Unable to write to " + dir.file("p.ini").string(), 0) == 0;
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_TRUE(failed);
    EXPECT_EQ(test::readBytes(dir.file("p.ini")), old);
    // One entry means the folder holds only p.ini: the save leaves no other file behind when it
    // fails.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1); // no temporary left
}

TEST(OutputProfile, FailedSaveReportsThePath) {
    test::TempFolder dir;
    test::writeBytes(dir.file("blocker"), "a file");
    // The parent "blocker" is a file, so nothing can be created under it, and the message must
    // still begin with the full path asked for.
    const auto path = dir.path() / "blocker" / "p.ini";
    try {
        saveProfile(path, OutputProfile::startValues());
        FAIL() << "no error";
    } catch (const DotwerkError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Unable to write to " + path.string(), 0), 0u);
    }
}

TEST(OutputProfile, ListsIniFilesSortedWithoutFolders) {
    test::TempFolder dir;
    for (const char* name : {"b.ini", "A.INI", "c.txt", "a.ini"}) test::writeBytes(dir.file(name), "");
    std::filesystem::create_directory(dir.file("sub.ini"));
    test::writeBytes(dir.file("sub.ini") / "deep.ini", "");
    // ".ini" matches in any letter case, a folder named sub.ini and files inside subfolders are
    // left out, and the order is by byte value, so "A.INI" comes before "a.ini".
    EXPECT_EQ(listProfiles(dir.path()), (std::vector<std::string>{"A.INI", "a.ini", "b.ini"}));
    std::vector<std::filesystem::path> all;
    listFiles(dir.path(), "*.ini", true, all);
    // The recursive listing takes the three top-level files and deep.ini, but not the folder
    // sub.ini itself.
    EXPECT_EQ(all.size(), 4u);
    EXPECT_EQ(all.back().filename(), "deep.ini"); // a subfolder's files after its parent's
    // A missing folder gives an empty list rather than an error.
    EXPECT_TRUE(listProfiles(dir.path() / "missing").empty());
}

TEST(OutputProfile, StoredFormIsWhatTheFileGivesBack) {
    test::TempFolder dir;
    OutputProfile p = sample();
    p.includeBlock.push_back("  \"quoted\"  ");
    p.interspacePixels = 999;
    saveProfile(dir.file("p.ini"), p);
    // storedForm must apply the same clamping and trimming as a save and a load, here to 999 and
    // to the line with quotes and outer blanks.
    EXPECT_EQ(storedForm(p), loadProfile(dir.file("p.ini")));
    EXPECT_NE(storedForm(p), p);
}

TEST(OutputProfile, RenameAndDeleteInTheFolder) {
    test::TempFolder dir;
    saveProfile(dir.file("a.ini"), sample());
    saveProfile(dir.file("b.ini"), OutputProfile::startValues());
    // Outer blanks are trimmed and ".ini" is added only when absent; an ending in any letter case
    // is kept as it is.
    EXPECT_EQ(profileFileName("  gamma "), "gamma.ini");
    EXPECT_EQ(profileFileName("Delta.INI"), "Delta.INI");
    // Rejected: empty or blank names, both path separators, a colon, a question mark and "..".
    for (const char* bad : {"", "  ", "a/b", "a\\b", "x:y", "q?", ".."})
        EXPECT_THROW(profileFileName(bad), DotwerkError) << bad;

    renameProfile(dir.path(), "a.ini", "gamma.ini");
    EXPECT_EQ(listProfiles(dir.path()), (std::vector<std::string>{"b.ini", "gamma.ini"}));
    EXPECT_EQ(loadProfile(dir.file("gamma.ini")), storedForm(sample()));
    // Never over another profile; a change of letter case alone is a rename.
    EXPECT_THROW(renameProfile(dir.path(), "gamma.ini", "b.ini"), DotwerkError);
    EXPECT_TRUE(std::filesystem::exists(dir.file("gamma.ini")));
    renameProfile(dir.path(), "gamma.ini", "Gamma.ini");
    EXPECT_EQ(listProfiles(dir.path()), (std::vector<std::string>{"Gamma.ini", "b.ini"}));

    deleteProfile(dir.path(), "b.ini");
    EXPECT_EQ(listProfiles(dir.path()), (std::vector<std::string>{"Gamma.ini"}));
    // Deleting a profile that is not there throws instead of passing silently.
    EXPECT_THROW(deleteProfile(dir.path(), "b.ini"), DotwerkError);
}
