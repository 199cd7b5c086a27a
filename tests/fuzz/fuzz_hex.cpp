// SPDX-License-Identifier: GPL-3.0-or-later
// The pasted byte-table reader: a whole declaration as pasted, drawn with any width the window's field
// can give into a picture of any small size. It never writes outside the picture and reports a bad
// token inside the text.

#include "FuzzSupport.h"

#include "core/mono/HexReader.h"

using namespace dotwerk;
using namespace dotwerk::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first bytes choose the settings, the rest is the pasted text.
    const int width = int(std::int32_t(takeNumber(data, size, 4)));
    const std::uint32_t shape = takeNumber(data, size, 2);
    const int pictureWidth = int(shape & 0x7F);
    const int pictureHeight = int((shape >> 7) & 0x3F);
    const auto orientation = (shape & 0x2000) ? HexOrientation::Vertical : HexOrientation::Horizontal;
    const std::string pasted(reinterpret_cast<const char*>(data), size);

    const std::string body = hexTableBody(pasted);
    FUZZ_CHECK(body.size() == pasted.size());

    Picture picture(pictureWidth, pictureHeight, kBlack);
    const HexReadResult result = readHexTable(body, width, orientation, picture, kWhite, kBlack);
    FUZZ_CHECK(picture.width() == pictureWidth && picture.height() == pictureHeight);
    for (Rgb c : picture.pixels()) FUZZ_CHECK(c == kWhite || c == kBlack);
    FUZZ_CHECK(result.bytesRead >= 0);
    if (result.error) {
        FUZZ_CHECK(result.errorOffset + result.errorLength <= body.size());
        FUZZ_CHECK(result.errorToken.size() <= result.errorLength);
    }
    return 0;
}
