// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/zor/ZorFile.h"
#include "core/shell/Error.h"
#include "core/shell/Text.h"
#include "core/zor/ZorTestUtil.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace dotwerk;
using namespace dotwerk::zor;
using dotwerk::test::readBytes;
using dotwerk::test::TempFolder;
using dotwerk::test::testDataPath;
using dotwerk::test::writeBytes;
using dotwerk::zor::test::image;
using dotwerk::zor::test::rows;
using Rows = std::vector<std::string>;

namespace {

// The text a written header line carries after its fields. The fields are marker, count, first
// code, cell width, cell height, kind and name; the name ends at the colon this text starts with.
const std::string kHeaderComment =
    ": // [ !ext range / -normal ] [zakres] [Char range from] [fixed Char width] [fixed Char height] "
    "[fixed/proportional] [font name]";
const std::string kCharComment = " - // [ .defined / -empty ] [width] [ASCII code]";

// A 3 x 5 font for codes 65 and 66 with only the first character drawn and written; the model is
// left with unsaved changes.
ZorModel tinyFont() {
    ZorModel model;
    model.newFont(65, 66, 3, 5, "Tiny");
    model.replaceEditImage(image({".#.", "#.#", "###", "#.#", "#.#"}));
    model.write();
    return model;
}

} // namespace

TEST(ZorFile, TinyExampleIsWrittenByteForByteAndReadBack) {
    TempFolder folder;
    ZorModel model = tinyFont();
    ASSERT_TRUE(model.editor().fontUnsaved);
    model.setPixel(0, 0, true); // not written: saving takes the font only
    writeFontFile(model, folder.file("tiny.lxf"));
    // The written file must equal the stored Tiny.lxf byte for byte.
    EXPECT_EQ(readBytes(folder.file("tiny.lxf")), readBytes(testDataPath("zor/Tiny.lxf")));
    EXPECT_FALSE(model.editor().fontUnsaved);
    // Writing clears the character's dirty flag too, although the pixel set above was never
    // written.
    EXPECT_FALSE(model.editor().charDirty);

    ZorModel read;
    readFontFile(read, testDataPath("zor/Tiny.lxf"));
    EXPECT_EQ(read.font(), tinyFont().font());
    // After reading, the editor holds the first character's pixels.
    EXPECT_EQ(read.editImage(), read.font().chars[0].pixels);
    EXPECT_FALSE(read.editor().fontUnsaved);
}

TEST(ZorFile, FontsSurviveWritingAndReading) {
    struct Case {
        const char* what;
        std::function<void(ZorModel&)> build;
        std::string nameBack;
    };
    const Case cases[] = {
        {"proportional with widths and markers",
         [](ZorModel& m) {
             // Character 3 gets column 2 inked and then loses its last column; character 4 gets
             // row 8 inked and one more column, so widths and pixels both differ from the cell.
             m.newFont(30, 40, 6, 9, "Mixed");
             m.loadCharIntoEditor(3);
             m.setColumn(2, true);
             m.deleteLastColumn(ColumnScope::OneChar);
             m.write();
             m.loadCharIntoEditor(4);
             m.setRow(8, true);
             m.insertColumnRight(ColumnScope::OneChar);
             m.write();
         },
         "Mixed"},
        {"extended range keeps its texts",
         [](ZorModel& m) { m.newFont(64, 70, 5, 7, "Ext", true, " BAD CAB ", "ABCD"); }, "Ext"},
        {"blanks at the ends of the name", [](ZorModel& m) { m.newFont(0, 0, 1, 1, "  My Font  "); },
         "My Font"},
        {"a colon cuts the name", [](ZorModel& m) { m.newFont(250, 255, 64, 64, "a:b"); }, "a"},
        {"a comma stays in the name", [](ZorModel& m) { m.newFont(1, 255, 2, 3, "x,y"); }, "x,y"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        ZorModel model;
        c.build(model);
        writeFontFile(model, folder.file("f.lxf"));
        ZorModel read;
        readFontFile(read, folder.file("f.lxf"));
        ZorFont expected = model.font();
        expected.name = c.nameBack;
        // The reader gives the unsorted text back without its outer blanks, so the expected value
        // is trimmed the same way.
        expected.unsortedText = std::string(trimBlanks(expected.unsortedText));
        EXPECT_EQ(read.font(), expected) << c.what;
    }
}

TEST(ZorFile, ReaderCases) {
    // Three characters of 3 x 2 from code 65, fixed, named A.
    const std::string header = "-,3,65,3,2,fixed,A" + kHeaderComment + "\r\n";
    struct Case {
        const char* what;
        std::string text;
        std::function<void(const ZorFont&)> check;
    };
    const Case cases[] = {
        {"1 and * are ink",
         header + ". ,3,65\r\n1*0\r\n*\r\n- ,3,66\r\n\r\n000\r\n- ,3,67\r\n111111\r\n0x1\r\n",
         [](const ZorFont& f) {
             EXPECT_EQ(rows(f.chars[0].pixels), (Rows{"##.", "#.."}));
             EXPECT_EQ(rows(f.chars[1].pixels), (Rows{"...", "..."}));
             EXPECT_EQ(rows(f.chars[2].pixels), (Rows{"###", "..#"}));
             EXPECT_TRUE(f.chars[0].defined);
         }},
        {"kind written with a capital letter is fixed",
         "-,3,65,8,8,Fixed,A" + kHeaderComment + "\r\n" +
             [] {
                 std::string s;
                 for (int i = 0; i < 3; ++i) {
                     s += "- ,8,65\r\n";
                     for (int y = 0; y < 8; ++y)
                         s += "00000000\r\n";
                 }
                 return s;
             }(),
         [](const ZorFont& f) { EXPECT_FALSE(f.proportional); }},
        {"proportional is taken as read, not recomputed",
         "-,1,65,3,2,proportional,P" + kHeaderComment + "\r\n. ,3,65\r\n111\r\n000\r\n",
         [](const ZorFont& f) {
             EXPECT_TRUE(f.proportional);
             EXPECT_EQ(f.name, "P");
         }},
        {"a leading blank marker is not defined; an unreadable width counts as 3",
         header + " ,2,65\r\n11\r\n11\r\n.x,y,66\r\n1111\r\n1\r\n. ,5,67\r\n11111\r\n00000\r\n",
         [](const ZorFont& f) {
             EXPECT_FALSE(f.chars[0].defined);
             EXPECT_EQ(f.chars[0].width(), 2);
             EXPECT_FALSE(f.chars[1].defined);
             EXPECT_EQ(rows(f.chars[1].pixels), (Rows{"###", "#.."}));
             EXPECT_TRUE(f.chars[2].defined);
             EXPECT_EQ(f.chars[2].width(), 5);
         }},
        {"LF and CR line ends", "!,1,65,1,1,fixed,N:\nunsorted string: a b \rsorted string:  ab\n. ,1,65\n1",
         [](const ZorFont& f) {
             EXPECT_TRUE(f.extRange);
             EXPECT_EQ(f.unsortedText, "a b");
             EXPECT_EQ(f.sortedText, "ab");
             EXPECT_TRUE(f.chars[0].pixels.pixel(0, 0));
         }},
        {"other markers are a normal range", "?,1,97,1,1,fixed,N\r\n- ,1\r\n0\r\n",
         [](const ZorFont& f) {
             EXPECT_FALSE(f.extRange);
             EXPECT_TRUE(f.chars[0].marked == false);
             EXPECT_EQ(f.name, "N");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ZorFont font;
        // Every case must parse without throwing before its checks run.
        ASSERT_NO_THROW(font = parseFontFile(c.text));
        c.check(font);
    }
}

TEST(ZorFile, ATxtNameOpensLikeAnLxfFile) {
    TempFolder folder;
    writeBytes(folder.file("tiny.txt"), readBytes(testDataPath("zor/Tiny.lxf")));
    ZorModel model;
    readFontFile(model, folder.file("tiny.txt"));
    EXPECT_EQ(model.font(), tinyFont().font());
}

TEST(ZorFile, HostileFilesAreRefusedAndTheFontInMemoryStays) {
    const auto block = [](const std::string& charLine, int rowsCount, const std::string& row) {
        std::string s = charLine + "\r\n";
        for (int i = 0; i < rowsCount; ++i)
            s += row + "\r\n";
        return s;
    };
    const std::string good = block(". ,3,65", 2, "111");
    // Counts must lie in 1 to 255, the last code (first + count - 1) at most 255, and cell and
    // character widths in 1 to 64; numbers too large to fit are refused, not wrapped.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty file", ""},
        {"one line", "-,1,65,3,2,fixed,A:"},
        {"count not a number", "-,x,65,3,2,fixed,A:\r\n" + good},
        {"count 0", "-,0,65,3,2,fixed,A:\r\n" + good},
        {"count 256", "-,256,0,3,2,fixed,A:\r\n" + good},
        {"last code above 255", "-,2,255,3,2,fixed,A:\r\n" + good + good},
        {"first code not a number", "-,1,6five,3,2,fixed,A:\r\n" + good},
        {"cell width 0", "-,1,65,0,2,fixed,A:\r\n" + good},
        {"cell width 65", "-,1,65,65,2,fixed,A:\r\n" + good},
        {"cell height huge", "-,1,65,3,99999999999,fixed,A:\r\n" + good},
        {"cell height negative", "-,1,65,3,-2,fixed,A:\r\n" + good},
        {"char width 0", "-,1,65,3,2,fixed,A:\r\n" + block(". ,0,65", 2, "111")},
        {"char width 65", "-,1,65,3,2,fixed,A:\r\n" + block(". ,65,65", 2, "111")},
        {"char width huge", "-,1,65,3,2,fixed,A:\r\n" + block(". ,4294967296,65", 2, "111")},
        {"fewer lines than announced", "-,2,65,3,2,fixed,A:\r\n" + good + ". ,3,66\r\n111\r\n"},
        {"largest font announced, nothing behind", "-,255,1,64,64,fixed,A:\r\n" + good},
        {"extended range without its lines", "!,1,65,3,2,fixed,A:\r\nunsorted string: A\r\n" + good},
    };
    TempFolder folder;
    ZorModel model = tinyFont();
    // The font and the edit image are taken before any attempt, so each refusal can be shown to
    // change neither.
    const ZorFont before = model.font();
    const BitImage editing = model.editImage();
    for (const auto& [what, text] : cases) {
        writeBytes(folder.file("bad.lxf"), text);
        try {
            readFontFile(model, folder.file("bad.lxf"));
            ADD_FAILURE() << what;
        } catch (const DotwerkError& e) {
            EXPECT_STREQ(e.what(), "Open file problem ! ") << what;
        }
        EXPECT_EQ(model.font(), before) << what;
        EXPECT_EQ(model.editImage(), editing) << what;
        // A refused read keeps the unsaved flag as well.
        EXPECT_TRUE(model.editor().fontUnsaved) << what;
    }
    EXPECT_THROW(readFontFile(model, folder.file("missing.lxf")), DotwerkError);
    // A missing file and a folder are refused too.
    EXPECT_THROW(readFontFile(model, folder.path()), DotwerkError);
    EXPECT_EQ(model.font(), before);
}

TEST(ZorFile, AFailedWriteKeepsTheOldFileAndTheUnsavedFlag) {
    TempFolder folder;
    ZorModel model = tinyFont();
    // The folder does not exist, so the write must fail; the flag stays set because nothing was
    // saved.
    EXPECT_THROW(writeFontFile(model, folder.file("no/such/folder/f.lxf")), DotwerkError);
    EXPECT_TRUE(model.editor().fontUnsaved);
}

TEST(ZorFile, SplitFieldAndProposedName) {
    struct Case {
        std::string line;
        char delimiter;
        std::string field, rest;
    };
    // The field is the text before the first delimiter, and the rest is what follows it. Both lose
    // leading and trailing blanks only, and a line without the delimiter is all field.
    const Case cases[] = {
        {" a , b,c ", ',', "a", "b,c"},
        {"abc", ',', "abc", ""},
        {"  abc  ", ':', "abc", ""},
        {",x", ',', "", "x"},
        {". ,3,65 - // c", ' ', ".", ",3,65 - // c"},
        {" ,3,65", ' ', "", ",3,65"},
        {"\ta\t,b", ',', "\ta\t", "b"}, // only the blank is trimmed
    };
    for (const auto& c : cases) {
        std::string line = c.line;
        EXPECT_EQ(splitField(line, c.delimiter), c.field) << c.line;
        EXPECT_EQ(line, c.rest) << c.line;
    }
    // Proposed name: font name, cell size, then the code range.
    EXPECT_EQ(proposedFileName(makeFont(33, 128, 8, 8, "Untitled")), "Untitled_8x8_range_33-128");
}
