// SPDX-License-Identifier: GPL-3.0-or-later
// The font configuration's answers remembered across runs: used while the configuration stays as it
// was, dropped as soon as it changes or the remembered file is damaged.

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace dotwerk {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::runCli;
using test::writeBytes;

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu";

std::string dejaVu(const char* file) {
    return (fs::path(kDejaVu) / file).string();
}

class FontFaceCache : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(fs::path(kDejaVu) / "DejaVuSerif.ttf")) GTEST_SKIP() << "DejaVu fonts are not installed";
        fs::create_directories(folder.file("conf"));
        setenv("FONTCONFIG_FILE", (folder.file("conf") / "fonts.conf").c_str(), 1);
        setenv("XDG_CACHE_HOME", folder.file("cache").c_str(), 1);
        setenv("SOURCE_DATE_EPOCH", "1767225600", 1);
    }
    void TearDown() override {
        unsetenv("FONTCONFIG_FILE");
        unsetenv("XDG_CACHE_HOME");
        unsetenv("SOURCE_DATE_EPOCH");
    }

    // A configuration of the DejaVu fonts alone, where the default font (Arial) stands for `family`;
    // dated back (minutes apart for each version), with its folder, as a file saved a while ago is.
    void configure(const std::string& family, int minutesAgo) {
        const fs::path conf = folder.file("conf") / "fonts.conf";
        std::ostringstream text;
        text << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" << kDejaVu << "</dir>\n  <cachedir>"
             << folder.file("fc-cache").string() << "</cachedir>\n  <alias><family>Arial</family><prefer><family>"
             << family << "</family></prefer></alias>\n</fontconfig>\n";
        writeBytes(conf, text.str());
        const auto then = fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo);
        fs::last_write_time(conf, then);
        fs::last_write_time(conf.parent_path(), then);
    }

    // The source of the default font's letters A-z, written into its own folder.
    std::string defaultFont(const std::string& name) {
        fs::create_directories(folder.file(name));
        const fs::path out = folder.file(name) / "f.c";
        const auto run = runCli({"font", "--range", "2", "--out-c", out.string(), "--out-h",
                                 (folder.file(name) / "lx_fonts.h").string()});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return readBytes(out);
    }

    fs::path cacheFile() const { return folder.file("cache") / "dotwerk" / "font-faces"; }

    // Makes the remembered answer name another font file (the watched files' states stay as they
    // are), so that a run which reads the file draws that font; gives the file's new text.
    std::string plantFace(const char* remembered, const char* planted) {
        std::string text = readBytes(cacheFile());
        const std::string file = dejaVu(remembered);
        const std::size_t at = text.find(file, text.find("\ne\t"));
        EXPECT_NE(at, std::string::npos) << text;
        if (at != std::string::npos) text.replace(at, file.size(), dejaVu(planted));
        writeBytes(cacheFile(), text);
        return text;
    }

    test::TempFolder folder;
};

TEST_F(FontFaceCache, IsUsedWhileTheConfigurationStaysAndDroppedWhenItChanges) {
    configure("DejaVu Sans", 60);
    const std::string sans = defaultFont("sans");
    ASSERT_TRUE(fs::exists(cacheFile()));
    EXPECT_TRUE(defaultFont("again") == sans);

    // A remembered answer that names another file is taken as it stands: proof that it is read.
    plantFace("DejaVuSans.ttf", "DejaVuSansMono.ttf");
    const std::string mono = defaultFont("mono");
    EXPECT_TRUE(mono != sans);

    // The configuration changes: the answer is asked again, and is the new configuration's.
    configure("DejaVu Serif", 30);
    const std::string serif = defaultFont("serif");
    EXPECT_TRUE(serif != sans);
    EXPECT_TRUE(serif != mono);
    setenv("XDG_CACHE_HOME", folder.file("fresh").c_str(), 1);
    EXPECT_TRUE(defaultFont("fresh") == serif);
}

TEST_F(FontFaceCache, ADamagedFileIsIgnored) {
    configure("DejaVu Serif", 60);
    const std::string serif = defaultFont("first");
    ASSERT_TRUE(fs::exists(cacheFile()));
    // A remembered answer that would show if the file were read: DejaVu Sans instead of the Serif.
    const std::string lie = plantFace("DejaVuSerif.ttf", "DejaVuSans.ttf");
    ASSERT_TRUE(defaultFont("lie") != serif);

    const std::string body = lie.substr(0, lie.size() - 4); // without "end\n"
    for (const std::string& damaged : {body, body + "e\tx%Z1\tx\nend\n", body + "q\tx\tx\nend\n",
                                       "dotwerk font faces 9" + lie.substr(lie.find('\n'))}) {
        writeBytes(cacheFile(), damaged);
        EXPECT_TRUE(defaultFont("again") == serif) << damaged;
    }
}

} // namespace
} // namespace dotwerk
