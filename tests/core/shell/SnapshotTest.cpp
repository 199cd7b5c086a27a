// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shell/Error.h"
#include "core/shell/Snapshot.h"

#include <gtest/gtest.h>

using namespace dotwerk;

namespace {

Snapshot sample() {
    Snapshot s;
    s.kind = "mono";
    s.title = "Grafika: 3 x 2";
    // These are 10 bytes, passed with their length so the NUL stays in the text.
    s.setText("table", std::string("a\nb\0c end\n", 10)); // line breaks and NUL bytes inside a text
    s.setInt("width", -3);
    s.setBool("rle", true);
    Picture p(3, 2, kBlack);
    p.setPixel(2, 1, rgb(1, 2, 3));
    s.setPicture("picture", p);
    // An empty picture must come back as an empty entry, not be dropped.
    s.setPicture("empty", Picture());
    return s;
}

} // namespace

TEST(Snapshot, EverythingComesBackAsItWas) {
    const Snapshot s = sample();
    const Snapshot back = Snapshot::parse(s.serialize());
    EXPECT_EQ(back, s);
    // intOr takes a fallback and an allowed range, and -3 lies within -10 to 10.
    EXPECT_EQ(back.intOr("width", 0, -10, 10), -3);
    EXPECT_EQ(back.intOr("width", 7, 0, 10), 7) << "out of range gives the fallback";
    EXPECT_EQ(back.intOr("table", 7, 0, 10), 7) << "no number gives the fallback";
    EXPECT_TRUE(back.boolOr("rle", false));
    EXPECT_EQ(back.picture("picture")->pixel(2, 1), rgb(1, 2, 3));
    EXPECT_EQ(back.picture("missing"), nullptr);
}

// Cut short anywhere, changed sizes, or claims of huge pictures: a clear error, never a crash or a
// huge allocation.
TEST(Snapshot, DamagedBytesAreRefused) {
    const std::string good = sample().serialize();
    // Every prefix shorter than the whole, starting from the empty string, must be refused.
    for (std::size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_THROW(Snapshot::parse(good.substr(0, cut)), DotwerkError) << "cut at " << cut;
    // The cases, in turn: an unknown version, a 32768 x 32768 picture claim, a size too large to
    // parse, a text shorter than its declared 5 bytes, a control byte in a name, an unknown entry
    // kind, and bytes after end.
    const std::string cases[] = {
        "DOTWERK SNAPSHOT 2\nend\n",
        "DOTWERK SNAPSHOT 1\np picture 32768 32768\n\nend\n",
        "DOTWERK SNAPSHOT 1\np picture 99999999999999999999 1\n\nend\n",
        "DOTWERK SNAPSHOT 1\nt text 5\nabc\nend\n",
        "DOTWERK SNAPSHOT 1\nt bad\x01name 1\na\nend\n",
        "DOTWERK SNAPSHOT 1\nx name 1\na\nend\n",
        "DOTWERK SNAPSHOT 1\nend\nmore",
    };
    for (const auto& bytes : cases)
        EXPECT_THROW(Snapshot::parse(bytes), DotwerkError) << bytes;
    // The smallest valid snapshot is the header line and end alone.
    EXPECT_NO_THROW(Snapshot::parse("DOTWERK SNAPSHOT 1\nend\n"));
}
