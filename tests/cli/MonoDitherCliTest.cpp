// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mono/Dithering.h"
#include "core/mono/MonoOutput.h"
#include "core/mono/WorkingPicture.h"
#include "platform/QtPicture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace dotwerk;
using test::runCli;

// Each --dither name must give exactly the bytes that the core conversion and packing produce for
// the same picture and level.
TEST(MonoDitherCli, EveryMethodPacksTheDitheredPictureAndBadNamesAreUsageErrors) {
    test::TempFolder folder;
    Picture ramp(96, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 96; ++x) ramp.setPixel(x, y, rgb(x * 255 / 95, (x + y) % 256, y * 6));
    const std::string input = folder.file("ramp.png").string();
    savePicturePng(ramp, QString::fromStdString(input));

    const struct {
        const char* name;
        DitherMethod method;
    } cases[] = {{"none", DitherMethod::Level},
                 {"fs", DitherMethod::FloydSteinberg},
                 {"atkinson", DitherMethod::Atkinson},
                 {"bayer4", DitherMethod::Bayer4}};
    for (const auto& c : cases) {
        // Builds the expected bytes in the library: convert a copy in place at level 0x707070,
        // pass it through a WorkingPicture, pack it to bits, and build the output at 96x40 with
        // the other settings left at their defaults.
        Picture expected = ramp;
        convertToMono(expected, 0x707070, c.method);
        WorkingPicture working;
        working.setPicture(expected);
        MonoOutputSettings settings;
        settings.widthText = "96";
        settings.heightText = "40";
        const BitImage bits = toMonoBitmap(working.picture());
        const auto bytes = buildMonoOutput(bits.view(), settings).bytes;

        // Without -o the bin output goes to stdout, which is compared byte for byte.
        const auto run = runCli({"mono", input, "--dither", c.name, "--level", "0x707070", "--format", "bin"});
        ASSERT_EQ(run.exitCode, 0) << c.name << run.err;
        EXPECT_EQ(run.out, std::string(bytes.begin(), bytes.end())) << c.name;
    }
    // An unknown method name is bad usage (exit code 2), and the message names the option.
    const auto bad = runCli({"mono", input, "--dither", "ordered"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("--dither"), std::string::npos);
}
