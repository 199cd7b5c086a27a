#include "core/shell/FileIo.h"

#include "core/shell/Error.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dotwerk {

namespace fs = std::filesystem;

namespace {

std::string failure(const fs::path& path, int error) {
    std::string text = "Unable to write to " + path.string();
    if (error != 0) text += " (" + std::string(std::strerror(error)) + ")";
    return text;
}

std::string temporaryName(const fs::path& path) {
    static std::mt19937 generator{unsigned(::getpid())};
    return path.string() + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(generator() % 1000000);
}

} // namespace

void writeFileAtomically(const fs::path& path, std::string_view content) {
    const std::string tmp = temporaryName(path);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) throw DotwerkError(failure(path, errno));
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            throw DotwerkError(failure(path, error));
        }
        data += n;
        left -= std::size_t(n);
    }
    if (::fsync(fd) != 0 && errno != EINVAL) {
        const int error = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        throw DotwerkError(failure(path, error));
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(tmp.c_str());
        throw DotwerkError(failure(path, error));
    }
    // Keep the permissions of a file we replace.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) ::chmod(tmp.c_str(), old.st_mode & 07777);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(tmp.c_str());
        throw DotwerkError(failure(path, error));
    }
}

void writeFileAtomically(const fs::path& path, const std::vector<std::uint8_t>& content) {
    writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
}

std::optional<std::string> readFileText(const fs::path& path, std::uintmax_t maxBytes) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    const auto size = fs::file_size(path, ec);
    if (ec || size > maxBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(std::size_t(size), '\0');
    in.read(text.data(), std::streamsize(size));
    text.resize(std::size_t(in.gcount()));
    return text;
}

} // namespace dotwerk
