// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared by the fuzz targets: a file in the temporary folder for the readers that take a path, and a
// check that turns a broken promise into a crash the fuzzer keeps.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace dotwerk::fuzz {

// A file of this process only (fuzzer jobs run side by side), removed again at exit.
inline const std::filesystem::path& scratchFile(const char* name) {
    static const std::filesystem::path folder = [] {
        auto dir = std::filesystem::temp_directory_path() / ("dotwerk-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(
                std::filesystem::temp_directory_path() / ("dotwerk-fuzz-" + std::to_string(::getpid())), ec);
        });
        return dir;
    }();
    static thread_local std::filesystem::path path;
    path = folder / name;
    return path;
}

inline void writeScratch(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
}

// A reader broke one of its promises: stop with the reason, so the input is saved as a crash.
#define FUZZ_CHECK(condition)                                                                          \
    do {                                                                                               \
        if (!(condition)) {                                                                            \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);       \
            std::abort();                                                                              \
        }                                                                                              \
    } while (false)

// Takes the first bytes of the input as a small number (little-endian), leaving the rest.
inline std::uint32_t takeNumber(const std::uint8_t*& data, std::size_t& size, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes && size > 0; ++i, ++data, --size) value |= std::uint32_t(*data) << (8 * i);
    return value;
}

} // namespace dotwerk::fuzz
