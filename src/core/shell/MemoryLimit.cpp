// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shell/MemoryLimit.h"

#include "core/shell/Error.h"

#include <atomic>
#include <cmath>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace dotwerk {

namespace {
constexpr std::uint64_t kMiB = 1024u * 1024u;
// Atomic so one thread may set the limit while another reads it without a data race. It starts at
// 1 GiB.
std::atomic<std::uint64_t> g_limit{1024u * kMiB};

// Rounds up to whole MiB, so a need just over the limit never prints as equal to it: 1 GiB prints
// as 1024 MB, and 1 GiB plus one byte as 1025 MB.
std::string inMiB(std::uint64_t bytes) {
    return std::to_string((bytes + kMiB - 1) / kMiB) + " MB";
}
} // namespace

std::uint64_t memoryLimit() {
    return g_limit.load();
}

void setMemoryLimit(std::uint64_t bytes) {
    g_limit.store(bytes);
}

void keepFreedMemory() {
#if defined(__GLIBC__)
    // Requests below this size come from the heap instead of their own mapping, so freeing them
    // leaves the memory with the process. Setting it also stops glibc from moving the threshold on
    // its own.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024); // the largest glibc takes
    // Free memory at the top of the heap goes back to the system only once it exceeds 64 MiB.
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TOP_PAD, 16 * 1024 * 1024); // grow the heap in large steps: fewer calls, no more pages touched
#endif
}

void prefaultForWriting(void* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    static const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    // The start rounds up and the end rounds down to page boundaries, since madvise needs an
    // aligned start. With 4096-byte pages, data at 0x1010 and 0x3000 bytes give 0x2000 to 0x4000,
    // which is two pages. The partial pages at both edges fault as usual.
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(page - 1);
    // A range that holds no whole page leaves nothing to populate.
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}

void requireMemory(std::uint64_t bytes, const std::string& what) {
    const std::uint64_t limit = memoryLimit();
    if (bytes <= limit) return;
    throw DotwerkError("not enough memory for this job: " + what + " needs about " + inMiB(bytes) +
                       ", more than the limit of " + inMiB(limit) + " (--max-memory raises it)");
}

bool parseMemorySize(const std::string& text, std::uint64_t& bytes) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(number) || number <= 0) return false;
    const std::string unit(end);
    double factor = 0;
    // No unit means MiB. Only these exact spellings count, so "mb" or "2 G" is refused.
    if (unit.empty() || unit == "M" || unit == "m" || unit == "MB" || unit == "MiB") factor = double(kMiB);
    else if (unit == "G" || unit == "g" || unit == "GB" || unit == "GiB") factor = double(kMiB) * 1024.0;
    else if (unit == "K" || unit == "k" || unit == "KB" || unit == "KiB") factor = 1024.0;
    else return false;
    const double value = number * factor;
    // The upper bound stays below 2^64, so the conversion to uint64 is defined. Under one byte,
    // such as "0.0001K", is refused. On any refusal, bytes keeps its old value.
    if (value < 1.0 || value > 1.8e19) return false;
    // Fractions of a byte are cut off: "1.5G" gives 1610612736.
    bytes = std::uint64_t(value);
    return true;
}

const char* outOfMemoryText() {
    return "not enough memory for this job (an allocation failed); try a smaller size";
}

} // namespace dotwerk
