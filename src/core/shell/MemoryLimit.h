// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace dotwerk {

// The memory a single job (one conversion) may take. Jobs estimate what they need before they start
// and refuse above the limit, so a mistyped size fails at once with a clear message instead of
// swapping for a minute and dying. The default is 1 GiB; the command line raises it with --max-memory.
std::uint64_t memoryLimit();
void setMemoryLimit(std::uint64_t bytes);

// Throws DotwerkError("not enough memory for this job: WHAT needs about N MB, more than the limit of
// L MB") when bytes exceed the limit.
void requireMemory(std::uint64_t bytes, const std::string& what);

// "512M", "2G", "1.5G", "700000K", or a bare number of MiB. Nothing when the text is no size.
bool parseMemorySize(const std::string& text, std::uint64_t& bytes);

// Memory freed by one phase of a job stays with the process for the next one instead of going back
// to the system and being asked for again (glibc: blocks up to 32 MB from the heap, up to 64 MB of
// free heap kept). Fresh pages are costly where every first touch traps into a hypervisor.
void keepFreedMemory();

// Makes the pages of [data, data + bytes) present and writable in one go, instead of one trap per
// page on first touch. Only a hint: does nothing where the system cannot.
void prefaultForWriting(void* data, std::size_t bytes);

// The text that replaces a bare "std::bad_alloc" when an allocation fails anyway.
const char* outOfMemoryText();

} // namespace dotwerk
