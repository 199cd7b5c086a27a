// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shell/FileIo.h"
#include "core/shell/FileIoTesting.h"

#include "core/shell/Error.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dotwerk {

namespace fs = std::filesystem;

namespace {

std::string failure(const fs::path& path, const std::string& reason) {
    std::string text = "Unable to write to " + displayPath(path);
    if (!reason.empty()) text += " (" + reason + ")";
    return text;
}

std::string failure(const fs::path& path, int error) {
    return failure(path, error != 0 ? std::string(std::strerror(error)) : std::string());
}

// ---- temporary files removed on a signal ----------------------------------------------------------
// A set of files is replaced all or none, also when SIGINT, SIGTERM or SIGHUP comes between two of
// its renames: the handler puts back what was replaced and removes the temporary files and backups.
// The names live in fixed slots so the signal handler can unlink them without allocating.

constexpr int kSlotCount = 64;
struct TempSlot {
    std::atomic<int> state{0}; // 0 free, 1 being filled, 2 holds a name
    char name[PATH_MAX]{};
};
std::array<TempSlot, kSlotCount> g_slots;

// The files of a set being renamed over their targets, so that a signal between two renames can put
// back the ones already replaced: a target whose temporary name is gone has been replaced, and its
// backup (a second name of the old file) goes back over it; a target that was new goes away.
struct RenameSlot {
    std::atomic<int> state{0}; // 0 free, 1 being filled, 2 armed
    bool existed = false;
    char target[PATH_MAX]{};
    char temporary[PATH_MAX]{};
    char backup[PATH_MAX]{}; // empty: no way back (no hard links here)
};
std::array<RenameSlot, kSlotCount> g_renames;

void (*g_afterRename)(std::size_t) = nullptr;

void removeTemporariesAndDie(int sig) {
    for (auto& slot : g_renames) {
        if (slot.state.load() != 2) continue;
        const bool replaced = ::access(slot.temporary, F_OK) != 0;
        if (replaced && slot.backup[0])
            ::rename(slot.backup, slot.target);
        else if (replaced && !slot.existed)
            ::unlink(slot.target);
        else if (slot.backup[0])
            ::unlink(slot.backup);
    }
    for (auto& slot : g_slots)
        if (slot.state.load() == 2) ::unlink(slot.name);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

int claimRenameSlot() {
    for (int i = 0; i < kSlotCount; ++i) {
        int expected = 0;
        if (g_renames[std::size_t(i)].state.compare_exchange_strong(expected, 1)) return i;
    }
    return -1;
}

void copyName(char (&to)[PATH_MAX], const std::string& from) {
    const std::size_t n = std::min(from.size(), std::size_t(PATH_MAX) - 1);
    std::memcpy(to, from.data(), n);
    to[n] = '\0';
}

void installSignalCleanup() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
            struct sigaction old {};
            if (::sigaction(sig, nullptr, &old) != 0) continue;
            // Leave handlers the program installed itself alone; an ignored signal stays ignored.
            if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_DFL) {
                struct sigaction act {};
                act.sa_handler = removeTemporariesAndDie;
                sigemptyset(&act.sa_mask);
                ::sigaction(sig, &act, nullptr);
            }
        }
        // Over the file size limit, a write should fail with EFBIG (and be cleaned up) rather than
        // the process being killed with the temporary file left behind.
        struct sigaction old {};
        if (::sigaction(SIGXFSZ, nullptr, &old) == 0 && !(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_DFL)
            ::signal(SIGXFSZ, SIG_IGN);
    });
}

int registerTemporary(const std::string& name) {
    if (name.size() >= PATH_MAX) return -1;
    for (int i = 0; i < kSlotCount; ++i) {
        int expected = 0;
        if (g_slots[std::size_t(i)].state.compare_exchange_strong(expected, 1)) {
            std::memcpy(g_slots[std::size_t(i)].name, name.c_str(), name.size() + 1);
            g_slots[std::size_t(i)].state.store(2);
            return i;
        }
    }
    return -1; // more at once than slots: still removed on every ordinary failure path
}

void unregisterTemporary(int slot) {
    if (slot >= 0) g_slots[std::size_t(slot)].state.store(0);
}

mode_t processUmask() {
    static const mode_t mask = [] {
        // Read without changing it (umask() would, for a moment, for every thread).
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("Umask:", 0) == 0) return mode_t(std::strtoul(line.c_str() + 6, nullptr, 8));
        const mode_t m = ::umask(022);
        ::umask(m);
        return m;
    }();
    return mask;
}

// ---- where the bytes go -------------------------------------------------------------------------

enum class Way { Replace, InPlace, StandardStream };

struct Target {
    fs::path given;   // as the caller named it, for messages
    fs::path real;    // what is replaced or opened
    Way way = Way::Replace;
    int streamFd = -1;
    bool exists = false;
    mode_t mode = 0;
};

int standardStream(const std::string& p) {
    if (p == "/dev/stdout" || p == "/dev/fd/1" || p == "/proc/self/fd/1") return 1;
    if (p == "/dev/stderr" || p == "/dev/fd/2" || p == "/proc/self/fd/2") return 2;
    return -1;
}

// Follows a chain of symbolic links that ends at a name which does not exist yet.
fs::path followDanglingLink(const fs::path& path) {
    fs::path current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::error_code ec;
        const fs::path next = fs::read_symlink(current, ec);
        if (ec) return current;
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    throw DotwerkError(failure(path, ELOOP));
}

Target resolve(const fs::path& path) {
    Target t;
    t.given = path;
    t.real = path;
    if (path.empty()) throw DotwerkError("Unable to write: no file name given");
    const int stream = standardStream(path.string());
    if (stream >= 0) {
        t.way = Way::StandardStream;
        t.streamFd = stream;
        return t;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        t.exists = true;
        if (S_ISDIR(st.st_mode)) throw DotwerkError(failure(path, "it is a folder"));
        if (!S_ISREG(st.st_mode)) {
            t.way = Way::InPlace;
            return t;
        }
        if (!(st.st_mode & S_IWUSR) || (::access(path.c_str(), W_OK) != 0 && errno == EACCES))
            throw DotwerkError(failure(path, "the file is read-only"));
        t.mode = st.st_mode & 07777;
        char* real = ::realpath(path.c_str(), nullptr);
        if (real) {
            t.real = real;
            std::free(real);
        }
        return t;
    }
    if (errno != ENOENT) throw DotwerkError(failure(path, errno));
    t.real = followDanglingLink(path);
    return t;
}

struct Temporary {
    std::string name;
    int slot = -1;
    int fd = -1; // open, with a shared lock, from its making until it is renamed or removed
};

// ---- stale temporary files ------------------------------------------------------------------------
// A writer killed outright (SIGKILL, a power cut) leaves its temporary file, and in a set its backups:
// "<target>.tmp-XXXXXX" and "<target>.tmp-XXXXXX.oldN". A running writer holds a shared lock on each
// of its files for as long as it needs them, so what no one holds is litter, removed at the next
// write to the target.

bool isOurTemporaryOf(const std::string& name, const std::string& target) {
    const std::string prefix = target + ".tmp-";
    if (name.size() < prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = prefix.size(); i < prefix.size() + 6; ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    const std::string rest = name.substr(prefix.size() + 6);
    if (rest.empty()) return true;
    if (rest.size() < 5 || rest.compare(0, 4, ".old") != 0) return false;
    return std::all_of(rest.begin() + 4, rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void removeStaleTemporaries(const fs::path& target) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string base = target.filename().string();
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!isOurTemporaryOf(name, base)) continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) continue;
        struct stat st {};
        // An empty file a moment old may be one a writer has just made and not yet locked.
        const bool fresh = ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
                           (st.st_size == 0 && std::time(nullptr) - st.st_mtime < 10);
        if (!fresh && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(it->path().c_str());
        ::close(fd);
    }
}

void removeTemporary(Temporary& tmp) {
    if (tmp.fd >= 0) ::close(tmp.fd);
    if (!tmp.name.empty()) ::unlink(tmp.name.c_str());
    unregisterTemporary(tmp.slot);
    tmp = Temporary{};
}

bool writeAll(int fd, std::string_view content, int& error) {
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        data += n;
        left -= std::size_t(n);
    }
    return true;
}

// Writes the content into a new temporary file in the target's folder and starts putting it on the
// disk: the kernel is asked to write each piece out as soon as it is in, so the disk works while the
// rest is copied, and while other files are written, and the fsync that follows waits for less.
// The file stays open for finishTemporary.
Temporary startTemporary(const Target& target, std::string_view content) {
    installSignalCleanup();
    removeStaleTemporaries(target.real);
    std::string pattern = target.real.string() + ".tmp-XXXXXX";
    Temporary tmp;
    // mkstemp picks a random name, creates it exclusively and retries on a clash: a stale temporary
    // file of an earlier, interrupted run never blocks this one.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) throw DotwerkError(failure(target.given, errno));
    tmp.name = pattern;
    tmp.slot = registerTemporary(tmp.name);
    tmp.fd = fd;
    ::flock(fd, LOCK_SH);
    int error = 0;
    const mode_t mode = target.exists ? target.mode : (0666 & ~processUmask());
    bool ok = ::fchmod(fd, mode) == 0 || (error = errno, false);
    constexpr std::size_t kPiece = std::size_t(512) << 10;
    for (std::size_t at = 0; ok && at < content.size(); at += kPiece) {
        const std::string_view piece = content.substr(at, kPiece);
        ok = writeAll(fd, piece, error);
#ifdef SYNC_FILE_RANGE_WRITE
        // Only a start: where the file system cannot do it, the fsync does it all.
        if (ok) ::sync_file_range(fd, off_t(at), off_t(piece.size()), SYNC_FILE_RANGE_WRITE);
#endif
    }
    if (!ok) {
        removeTemporary(tmp);
        throw DotwerkError(failure(target.given, error));
    }
    return tmp;
}

// Waits until the temporary file's bytes are on the disk; it stays open (and locked) until renamed.
void finishTemporary(Temporary& tmp, const Target& target) {
    if (::fsync(tmp.fd) != 0 && errno != EINVAL && errno != EROFS) {
        const int error = errno;
        removeTemporary(tmp);
        throw DotwerkError(failure(target.given, error));
    }
}

// Waits for every temporary file at once: the file system commits them together instead of one
// journal commit after the other. A failure is reported for the first file that failed.
void finishAll(std::vector<Temporary>& temporaries, const std::vector<Target>& targets) {
    std::vector<std::size_t> waiting;
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (targets[i].way == Way::Replace) waiting.push_back(i);
    std::vector<std::exception_ptr> failures(targets.size());
    auto finish = [&](std::size_t i) {
        try {
            finishTemporary(temporaries[i], targets[i]);
        } catch (...) {
            failures[i] = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    for (std::size_t k = 1; k < waiting.size(); ++k) {
        try {
            helpers.emplace_back(finish, waiting[k]);
        } catch (const std::system_error&) {
            finish(waiting[k]); // no thread to be had: wait for it here
        }
    }
    if (!waiting.empty()) finish(waiting[0]);
    for (auto& helper : helpers) helper.join();
    for (const auto& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

// After the rename: the file is the target now, its lock no longer needed.
void releaseTemporary(Temporary& tmp) {
    if (tmp.fd >= 0) ::close(tmp.fd);
    unregisterTemporary(tmp.slot);
    tmp = Temporary{};
}

void syncFolder(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void writeInPlace(const Target& target, std::string_view content) {
    int error = 0;
    if (target.way == Way::StandardStream) {
        std::fflush(target.streamFd == 1 ? stdout : stderr);
        if (!writeAll(target.streamFd, content, error)) throw DotwerkError(failure(target.given, error));
        return;
    }
    const int fd = ::open(target.real.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throw DotwerkError(failure(target.given, errno));
    const bool ok = writeAll(fd, content, error);
    ::close(fd);
    if (!ok) throw DotwerkError(failure(target.given, error));
}

} // namespace

void writeFileAtomically(const fs::path& path, std::string_view content) {
    const Target target = resolve(path);
    if (target.way != Way::Replace) {
        writeInPlace(target, content);
        return;
    }
    Temporary tmp = startTemporary(target, content);
    finishTemporary(tmp, target);
    if (::rename(tmp.name.c_str(), target.real.c_str()) != 0) {
        const int error = errno;
        removeTemporary(tmp);
        throw DotwerkError(failure(path, error));
    }
    releaseTemporary(tmp);
    syncFolder(target.real);
}

void writeFileAtomically(const fs::path& path, const std::vector<std::uint8_t>& content) {
    writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
}

void writeFilesAtomically(const std::vector<FileContent>& files) {
    // Every target is checked before anything is written: a read-only file refuses the whole set.
    std::vector<Target> targets;
    targets.reserve(files.size());
    for (const auto& file : files) targets.push_back(resolve(file.path));

    std::vector<Temporary> temporaries(files.size());
    auto removeAll = [&] {
        for (auto& tmp : temporaries) removeTemporary(tmp);
    };
    try {
        // Every file is written before the first is waited for: the disk takes them all at once.
        for (std::size_t i = 0; i < files.size(); ++i)
            if (targets[i].way == Way::Replace) temporaries[i] = startTemporary(targets[i], files[i].content);
        finishAll(temporaries, targets);
    } catch (...) {
        removeAll();
        throw;
    }

    // Keep a second name for each file about to be replaced, so a failed rename, or a signal between
    // two renames, can put back the ones already replaced. Where the file system has no hard links,
    // there is no way back; the renames in one folder then rarely fail anyway. Each backup is locked
    // through the old file, so that no other writer takes it for litter.
    std::vector<std::string> backups(files.size());
    std::vector<int> held;  // the locks on the backups
    std::vector<int> slots; // in the signal handler's journal
    auto dropBackups = [&] {
        for (const int slot : slots) g_renames[std::size_t(slot)].state.store(0);
        for (auto& b : backups)
            if (!b.empty()) ::unlink(b.c_str());
        for (const int fd : held) ::close(fd);
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (targets[i].way != Way::Replace) continue;
        const int slot = claimRenameSlot();
        if (slot >= 0) {
            slots.push_back(slot);
            RenameSlot& r = g_renames[std::size_t(slot)];
            r.existed = targets[i].exists;
            copyName(r.target, targets[i].real.string());
            copyName(r.temporary, temporaries[i].name);
            r.backup[0] = '\0';
        }
        if (targets[i].exists) {
            const int old = ::open(targets[i].real.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
            if (old >= 0) {
                ::flock(old, LOCK_SH);
                held.push_back(old);
            }
            for (int attempt = 0; attempt < 8; ++attempt) {
                std::string name = temporaries[i].name + ".old" + std::to_string(attempt);
                // Named in the journal before it exists: a signal in between only misses a file.
                if (slot >= 0) copyName(g_renames[std::size_t(slot)].backup, name);
                if (::link(targets[i].real.c_str(), name.c_str()) == 0) {
                    backups[i] = name;
                    break;
                }
                if (slot >= 0) g_renames[std::size_t(slot)].backup[0] = '\0';
                if (errno != EEXIST) break;
            }
        }
        if (slot >= 0) g_renames[std::size_t(slot)].state.store(2);
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (targets[i].way != Way::Replace) continue;
        if (::rename(temporaries[i].name.c_str(), targets[i].real.c_str()) == 0) {
            releaseTemporary(temporaries[i]);
            if (g_afterRename) g_afterRename(i);
            continue;
        }
        const int error = errno;
        for (std::size_t j = 0; j < i; ++j) {
            if (targets[j].way != Way::Replace) continue;
            if (!backups[j].empty()) {
                if (::rename(backups[j].c_str(), targets[j].real.c_str()) == 0) backups[j].clear();
            } else if (!targets[j].exists) {
                ::unlink(targets[j].real.c_str());
            }
        }
        removeAll();
        dropBackups();
        throw DotwerkError(failure(files[i].path, error));
    }
    dropBackups();
    // Each folder once: a font's source and header usually share one.
    std::set<fs::path> folders;
    for (const auto& target : targets)
        if (target.way == Way::Replace && folders.insert(target.real.parent_path()).second) syncFolder(target.real);
    for (std::size_t i = 0; i < files.size(); ++i)
        if (targets[i].way != Way::Replace) writeInPlace(targets[i], files[i].content);
}

FileIdentity fileIdentity(const fs::path& path) {
    FileIdentity id;
    if (path.empty() || path == "-" || standardStream(path.string()) >= 0) return id;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return id;
        id.exists = true;
        id.device = std::uint64_t(st.st_dev);
        id.inode = std::uint64_t(st.st_ino);
        return id;
    }
    std::error_code error;
    fs::path real;
    try {
        real = followDanglingLink(path);
    } catch (const DotwerkError&) {
        real = path;
    }
    real = fs::weakly_canonical(fs::absolute(real, error), error);
    id.resolved = error ? fs::absolute(path, error).lexically_normal().string() : real.string();
    return id;
}

bool sameFile(const FileIdentity& a, const FileIdentity& b) {
    if (a.exists || b.exists) return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
    return !a.resolved.empty() && a.resolved == b.resolved;
}

void setAfterRenameHookForTesting(void (*hook)(std::size_t)) {
    g_afterRename = hook;
}

std::optional<std::string> inputProblem(const fs::path& path) {
    if (path.empty()) return std::string("has no name");
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::string("was not found");
        return std::string("cannot be read (") + std::strerror(errno) + ")";
    }
    if (S_ISDIR(st.st_mode)) return std::string("is a folder, not a file");
    if (S_ISFIFO(st.st_mode)) return std::string("is a FIFO, not a regular file");
    if (!S_ISREG(st.st_mode)) return std::string("is a device, not a regular file");
    return std::nullopt;
}

namespace {

// Reads the whole regular file into `out`, which `allocate` sizes; returns the bytes read.
template <typename Allocate>
std::size_t readWholeFile(const fs::path& path, std::uintmax_t maxBytes, const Allocate& allocate) {
    if (const auto problem = inputProblem(path)) throw DotwerkError(displayPath(path) + " " + *problem);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw DotwerkError(displayPath(path) + " cannot be read (" + std::string(std::strerror(errno)) + ")");
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) throw DotwerkError(displayPath(path) + " is not a regular file");
    if (std::uintmax_t(st.st_size) > maxBytes)
        throw DotwerkError(displayPath(path) + " is larger than " + std::to_string(maxBytes / (1024 * 1024)) +
                           " MB");
    const std::size_t size = std::size_t(st.st_size);
    char* data = allocate(size);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, data + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            throw DotwerkError(displayPath(path) + " cannot be read (" + std::string(std::strerror(errno)) + ")");
        if (n == 0) break;
        got += std::size_t(n);
    }
    return got;
}

} // namespace

std::string readInputFile(const fs::path& path, std::uintmax_t maxBytes) {
    std::string text;
    text.resize(readWholeFile(path, maxBytes, [&](std::size_t size) {
        text.resize(size);
        return text.data();
    }));
    return text;
}

void InputRelease::operator()(char* p) const {
    if (mapped) ::munmap(p, mapped);
    else delete[] p;
}

InputBytes readInputBytes(const fs::path& path, std::uintmax_t maxBytes) {
    InputBytes bytes;
    bytes.size = readWholeFile(path, maxBytes, [&](std::size_t size) {
        // A file of 256 KB or more (a picture) goes into memory taken from the system with its pages in
        // place: filling fresh memory from new[] stops at each of its pages for the kernel to supply
        // it, which cost more than the copy itself.
        if (size >= 256 * 1024) {
            void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
            if (p != MAP_FAILED) {
                bytes.data = std::unique_ptr<char[], InputRelease>(static_cast<char*>(p), {size});
                return bytes.data.get();
            }
        }
        bytes.data.reset(new char[std::max<std::size_t>(size, 1)]);
        return bytes.data.get();
    });
    return bytes;
}

std::optional<std::string> readFileText(const fs::path& path, std::uintmax_t maxBytes) {
    try {
        return readInputFile(path, maxBytes);
    } catch (const DotwerkError&) {
        return std::nullopt;
    }
}

std::string displayPath(const fs::path& path) {
    const std::string& bytes = path.native();
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool valid = length > 0 && i + length <= bytes.size();
        for (std::size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80;
        if (valid) {
            out.append(bytes, i, length);
            i += length;
        } else {
            static const char* hex = "0123456789ABCDEF";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
            ++i;
        }
    }
    return out;
}

} // namespace dotwerk
