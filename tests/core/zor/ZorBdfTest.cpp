// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/zor/ZorBdf.h"
#include "core/fontgen/BdfFixtures.h"
#include "core/shell/Error.h"
#include "core/zor/ZorFile.h"
#include "core/zor/ZorTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

using namespace dotwerk;
using namespace dotwerk::zor;
using dotwerk::zor::test::image;
using dotwerk::zor::test::rows;
using Rows = std::vector<std::string>;

namespace {

// The glyphs in code order (a file may list them in any order; the ZOR writes them by code).
std::vector<BdfGlyph> byCode(std::vector<BdfGlyph> glyphs) {
    std::stable_sort(glyphs.begin(), glyphs.end(), [](const BdfGlyph& a, const BdfGlyph& b) { return a.encoding < b.encoding; });
    return glyphs;
}

BdfFont throughText(const BdfFont& font) {
    return readBdf(writeBdf(font));
}

} // namespace

TEST(ZorBdf, BdfThroughZorAndLxfComesBackGlyphForGlyph) {
    // The fixtures' boxes are cropped to the ink, as our writer crops them: the glyphs come back
    // field for field, the codes and the set with them.
    for (const char* text : {dotwerk::test::kBdfProportional, dotwerk::test::kBdfMonospace,
                             dotwerk::test::kBdfNegativeOffsets, dotwerk::test::kBdfSparseCyrillic}) {
        const BdfFont original = readBdf(text);
        SCOPED_TRACE(original.name);
        const ZorFont zor = zorFontFromBdf(original);
        // Through the .lxf file too: it keeps the baseline, the pen and the set.
        const ZorFont saved = parseFontFile(formatFontFile(zor));
        EXPECT_EQ(saved, zor);
        const BdfFont back = throughText(bdfFromZorFont(saved));
        EXPECT_EQ(back.ascent(), original.ascent());
        EXPECT_EQ(back.descent(), original.descent());
        EXPECT_EQ(back.characterSet(), original.characterSet());
        const auto want = byCode(original.glyphs), got = byCode(back.glyphs);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            const BdfGlyph& a = want[i];
            const BdfGlyph& b = got[i];
            SCOPED_TRACE(a.name);
            EXPECT_EQ(b.encoding, a.encoding);
            EXPECT_EQ(b.dwidth, a.dwidth);
            EXPECT_EQ(std::tie(b.width, b.height, b.xoff, b.yoff), std::tie(a.width, a.height, a.xoff, a.yoff));
            EXPECT_EQ(b.bits, a.bits);
        }
    }
}

TEST(ZorBdf, TheCellHoldsEveryGlyphOnOneBaselineAndPen) {
    const ZorFont font = zorFontFromBdf(readBdf(dotwerk::test::kBdfNegativeOffsets));
    EXPECT_EQ(font.firstCode, 'g');
    EXPECT_EQ(font.lastCode(), 'j');
    EXPECT_EQ(font.cellHeight, 6);
    EXPECT_EQ(font.descent, 2);
    EXPECT_EQ(font.originX, 1); // "j" reaches one column left of its pen
    // "g" sits right of the pen column with its tail below the baseline; "j" starts left of it.
    EXPECT_EQ(rows(font.charOf('g').pixels), (Rows{".....", ".....", ".###.", ".#.#.", ".###.", "...#."}));
    EXPECT_EQ(rows(font.charOf('j').pixels), (Rows{"....", ".#..", ".#..", ".#..", ".#..", "#..."}));
    // Codes between them that the BDF lacks are there, undefined and blank.
    EXPECT_FALSE(font.charOf('h').defined);
    EXPECT_TRUE(font.charOf('g').defined);
}

TEST(ZorBdf, CodesStandForTheCharactersOfTheChosenSet) {
    // A Unicode BDF: the ZOR codes of Windows-1251 find the Cyrillic glyphs by their code points.
    const BdfFont cyrillic = readBdf(dotwerk::test::kBdfSparseCyrillic);
    BdfFont unicode = cyrillic;
    unicode.setProperty("CHARSET_REGISTRY", "\"ISO10646\"");
    unicode.setProperty("CHARSET_ENCODING", "\"1\"");
    for (BdfGlyph& g : unicode.glyphs) {
        const auto c = cyrillic.characterSet().toUnicode(CharCode(g.encoding));
        ASSERT_TRUE(c);
        g.encoding = long(*c);
    }
    const ZorFont font = zorFontFromBdf(unicode, findCharacterSet("cp1251"));
    EXPECT_EQ(font.charset->name(), "cp1251");
    for (const BdfGlyph& g : cyrillic.glyphs) {
        const int code = int(*findCharacterSet("cp1251")->fromUnicode(*cyrillic.characterSet().toUnicode(CharCode(g.encoding))));
        SCOPED_TRACE(code);
        ASSERT_TRUE(font.containsCode(code));
        EXPECT_TRUE(font.charOf(code).defined);
    }
    // Exported, the codes are Windows-1251's and the font says so.
    const BdfFont back = throughText(bdfFromZorFont(font));
    EXPECT_EQ(back.characterSet().name(), "cp1251");
    EXPECT_EQ(back.glyphs.size(), cyrillic.glyphs.size());

    // Codes above 255 need a one-byte set: by default Windows-1250, which has no arrow.
    const ZorFont sparse = zorFontFromBdf(readBdf(dotwerk::test::kBdfSparse));
    EXPECT_EQ(sparse.charset, &cp1250Set());
    EXPECT_EQ(sparse.firstCode, 'A');
    EXPECT_EQ(sparse.count(), 1);
    EXPECT_THROW(zorFontFromBdf(readBdf(dotwerk::test::kBdfSparse), &cp1250Set(), std::pair{200, 210}), DotwerkError);
}

TEST(ZorBdf, LxfExportedAsBdfAndReadBackIsTheSameFont) {
    ZorModel model;
    model.newFont(32, 40, 5, 7, "Tiny");
    model.loadCharIntoEditor(1); // "!"
    model.replaceEditImage(image({"..#..", "..#..", "..#..", "..#..", ".....", "..#..", "....."}));
    model.write();
    model.loadCharIntoEditor(7); // "'": narrower, ink at the top right
    model.replaceEditImage(image({"..#", ".#.", "...", "...", "...", "...", "..."}));
    model.write();
    model.loadCharIntoEditor(3); // "#": ink in the bottom row, below the baseline
    model.replaceEditImage(image({".....", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", ".#.#."}));
    model.write();
    ZorFont font = model.font();
    font.descent = 1;
    font.proportional = true;
    const std::string lxf = formatFontFile(font);

    const ZorFont back = zorFontFromBdf(throughText(bdfFromZorFont(parseFontFile(lxf))), &cp1250Set(),
                                        std::pair{font.firstCode, font.lastCode()});
    EXPECT_EQ(formatFontFile(back), lxf);
}

TEST(ZorBdf, FontsBeyondTheFormatAreRefused) {
    BdfFont tall = readBdf(dotwerk::test::kBdfMonospace);
    tall.glyphs[0].height = 70;
    tall.glyphs[0].bits.assign(std::size_t(tall.glyphs[0].width) * 70, 1);
    EXPECT_THROW(zorFontFromBdf(tall), DotwerkError);
    BdfFont empty = readBdf(dotwerk::test::kBdfMonospace);
    empty.glyphs.clear();
    EXPECT_THROW(zorFontFromBdf(empty), DotwerkError);
}
