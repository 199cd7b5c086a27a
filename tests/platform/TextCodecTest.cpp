// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

#include <QStringDecoder>

using namespace dotwerk;

// Bytes 1 to 255 (0 left out) must survive decoding and re-encoding unchanged, with ok set to
// true.
TEST(TextCodec, PolishLettersAndRoundTripOfEveryByte) {
    EXPECT_EQ(toCp1250(QStringLiteral("ąęśćżźółńĄĘŚĆŻŹÓŁŃ")),
              "\xB9\xEA\x9C\xE6\xBF\x9F\xF3\xB3\xF1\xA5\xCA\x8C\xC6\xAF\x8F\xD3\xA3\xD1");
    std::string all;
    for (int b = 1; b < 256; ++b) all += char(b);
    bool ok = false;
    EXPECT_EQ(toCp1250(fromCp1250(all), &ok), all);
    EXPECT_TRUE(ok);
    EXPECT_EQ(fromCp1250("\x80\xA0"), QStringLiteral("€\u00A0"));
}

// ok starts true, so false can only come from the call. The euro still maps, while a character
// without a byte becomes '?'.
TEST(TextCodec, CharacterOutsideTheCodePageIsReported) {
    bool ok = true;
    EXPECT_EQ(toCp1250(QStringLiteral("a€漢"), &ok), "a\x80?");
    EXPECT_FALSE(ok);
}

// Only high bytes that Qt's converter maps are compared; bytes it gives as U+FFFD or as nothing
// are skipped, and the test is skipped when Qt lacks the codec.
TEST(TextCodec, AgreesWithTheSystemConverterWhereItHasOne) {
    QStringDecoder decoder("windows-1250");
    if (!decoder.isValid()) GTEST_SKIP() << "no windows-1250 in this Qt";
    for (int b = 0x80; b < 0x100; ++b) {
        const char byte = char(b);
        const QString system = decoder.decode(QByteArrayView(&byte, 1));
        if (system == QString(QChar(0xFFFD)) || system.isEmpty()) continue;
        EXPECT_EQ(fromCp1250(std::string(1, byte)), system) << b;
    }
}
