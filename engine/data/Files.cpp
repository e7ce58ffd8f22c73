/*
 * Reads and writes whole files through POSIX calls and checks names that must stay inside a
 * folder. Both public readers share one template that enforces the size limit before and during
 * the read. A write clears out leftovers of dead processes, fills a new temporary file, flushes it
 * and renames it over the target, in that order. ResolveInside follows a name on disk to check it,
 * but returns the plain joined path. Failures the caller must know of are thrown as DataError.
 */
#include "engine/data/Files.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine {

namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

// Out is a byte vector or a string; both offer the reserve, size and range insert used here.
template <class Out>
Out ReadWhole(const fs::path& file, std::size_t maxSize) {
    // Non-blocking so that a FIFO cannot hang the open; it is refused just below.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw DataError("cannot read " + file.string() + ": " + ErrnoText(errno));
    // Closes the descriptor on each way out from here on, the throws included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks the open descriptor, not the path, so the type and size belong to the very file that is
    // read below.
    if (::fstat(fd, &st) != 0) throw DataError("cannot read " + file.string() + ": " + ErrnoText(errno));
    if (S_ISDIR(st.st_mode)) throw DataError("cannot read " + file.string() + ": it is a folder");
    if (!S_ISREG(st.st_mode)) throw DataError("cannot read " + file.string() + ": it is not a regular file");
    if (static_cast<std::uintmax_t>(st.st_size) > maxSize) {
        throw DataError("cannot read " + file.string() + ": larger than the limit of " + std::to_string(maxSize) +
                        " bytes");
    }
    Out out;
    if (st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw DataError("cannot read " + file.string() + ": " + ErrnoText(errno));
        }
        if (n == 0) break;
        // The size from fstat is only a first check, since a file can grow while it is read. With
        // a limit of 100 and 80 bytes held, a read of 30 is refused before it is added.
        if (out.size() + static_cast<std::size_t>(n) > maxSize) {
            throw DataError("cannot read " + file.string() + ": larger than the limit of " + std::to_string(maxSize) +
                            " bytes");
        }
        out.insert(out.end(), buffer, buffer + n);
    }
    return out;
}

// Temporary files of `file` left by a process that no longer runs (killed mid-write):
// "<name>.tmp-<pid>-<n>" with a pid that is gone. Those of live processes are kept.
void RemoveStaleTemporaries(const fs::path& folder, const fs::path& file) {
    const std::string prefix = file.filename().string() + ".tmp-";
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return;
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string rest = name.substr(prefix.size());
        const std::size_t dash = rest.find('-');
        // For "a.json.tmp-1234-0" the rest is "1234-0" and dash is 4. At most nine digits are
        // accepted, so std::stol cannot overflow.
        if (dash == 0 || dash == std::string::npos || dash > 9) continue;
        if (rest.find_first_not_of("0123456789-") != std::string::npos) continue;
        const long pid = std::stol(rest.substr(0, dash));
        if (pid <= 0 || pid == static_cast<long>(::getpid())) continue;
        // Signal 0 delivers nothing and only tests whether the process exists. Just ESRCH proves
        // it gone; EPERM means it runs under another user, so its file is kept.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
}

// Compares whole components, so "/a/bc" is not within "/a/b" as a string prefix test would have
// it. The base counts as within itself.
bool IsWithin(const fs::path& base, const fs::path& p) {
    auto b = base.begin();
    auto q = p.begin();
    for (; b != base.end(); ++b, ++q) {
        if (b->empty()) continue;  // trailing separator of the base
        if (q == p.end() || *q != *b) return false;
    }
    return true;
}

[[noreturn]] void Reject(std::string_view name, const fs::path& folder, std::string_view why) {
    throw DataError("file name \"" + PrintableText(name) + "\" is not allowed in " + folder.string() + ": " +
                    std::string(why));
}

}  // namespace

std::string PrintableText(std::string_view text, size_t maxShown) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    size_t n = 0;
    for (const char c : text) {
        // Counts input characters, not the longer escaped output: "abcdef" with a limit of 3 gives
        // "abc...", while "abc" is shown whole.
        if (n++ == maxShown) {
            out += "...";
            break;
        }
        // Plain char may be signed; without the cast, bytes from 0x80 up could be negative, pass
        // as control characters and index hex wrongly.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            out += "\\x";
            // The high digit comes first: 0x1b gives 1 and then 11, shown as \x1b.
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<std::uint8_t> ReadFileBytes(const fs::path& file, std::size_t maxSize) {
    return ReadWhole<std::vector<std::uint8_t>>(file, maxSize);
}

std::string ReadTextFile(const fs::path& file, std::size_t maxSize) { return ReadWhole<std::string>(file, maxSize); }

void WriteFileAtomically(const fs::path& file, std::span<const std::uint8_t> bytes) {
    // Keeps the temporary names of threads in this process apart; the pid in the name does so
    // between processes.
    static std::atomic<unsigned> counter{0};
    // The temporary file must share the target's folder, because rename does not work across file
    // systems. A bare file name has no parent, hence ".".
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    RemoveStaleTemporaries(folder, file);
    const fs::path temp = folder / (file.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                                    std::to_string(counter.fetch_add(1)));
    // The error number is passed by value, taken before unlink can overwrite errno.
    const auto fail = [&](std::string_view step, int error) {
        ::unlink(temp.c_str());
        throw DataError("cannot write " + file.string() + " (" + std::string(step) + "): " + ErrnoText(error));
    };

    // O_EXCL makes the open fail if the name already exists, even as a symbolic link, so nothing
    // is overwritten.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) throw DataError("cannot write " + file.string() + " (create temporary file): " + ErrnoText(errno));
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved first because close may change errno.
            const int error = errno;
            ::close(fd);
            fail("write", error);
        }
        // write may accept fewer bytes than asked, so the loop goes on from where it stopped.
        written += static_cast<std::size_t>(n);
    }
    // Must come before the rename; otherwise a crash could leave the final name on content that
    // never reached the disk.
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        fail("flush", error);
    }
    if (::close(fd) != 0) fail("close", errno);
    if (::rename(temp.c_str(), file.c_str()) != 0) fail("rename", errno);
    // Make the rename itself durable; a failure here leaves the new content in place.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void WriteFileAtomically(const fs::path& file, std::string_view text) {
    WriteFileAtomically(file,
                        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

fs::path ResolveInside(const fs::path& folder, std::string_view name) {
    if (name.empty()) Reject(name, folder, "it is empty");
    // System calls stop at a NUL, so the file opened could differ from the name checked.
    if (name.find('\0') != std::string_view::npos) Reject(name, folder, "it contains a NUL character");
    const fs::path relative(name);
    if (relative.is_absolute() || relative.has_root_directory() || relative.has_root_name()) {
        Reject(name, folder, "it is an absolute path");
    }
    for (const fs::path& part : relative) {
        // Only a whole ".." component is refused; a name such as "a..b" passes.
        if (part == "..") Reject(name, folder, "it contains \"..\"");
    }

    std::error_code ec;
    // Links in the folder's own path are resolved first, so that they do not make the resolved
    // parts below look as if they were outside.
    const fs::path base = fs::weakly_canonical(fs::absolute(folder), ec);
    if (ec) Reject(name, folder, "the folder cannot be resolved (" + ec.message() + ")");

    // Follow the name part by part from the folder, resolving every symbolic link on the way,
    // dangling ones included (a write would follow them).
    fs::path current = base;
    // Counted over the whole name, so links that point at each other end in an error instead of an
    // endless loop.
    int links = 0;
    for (const fs::path& part : relative) {
        if (part.empty() || part == ".") continue;
        fs::path next = current / part;
        // Repeats because a resolved target may itself be a dangling link. A part that does not
        // exist is no link and passes, which lets names of new files through.
        while (fs::is_symlink(fs::symlink_status(next, ec))) {
            if (++links > 40) Reject(name, folder, "too many symbolic links");
            fs::path target = fs::read_symlink(next, ec);
            if (ec) Reject(name, folder, "a symbolic link cannot be read (" + ec.message() + ")");
            // A relative target starts at the folder that holds the link: "../b" in base/a leads
            // to base/b.
            if (target.is_relative()) target = next.parent_path() / target;
            next = fs::weakly_canonical(target, ec);
            if (ec) Reject(name, folder, "a symbolic link cannot be resolved (" + ec.message() + ")");
            if (!IsWithin(base, next)) Reject(name, folder, "a symbolic link leads out of the folder");
        }
        // The next part is looked up from the resolved place, so links in the middle of a name
        // count too.
        current = next.lexically_normal();
        if (!IsWithin(base, current)) Reject(name, folder, "it leads out of the folder");
    }
    // Catches names such as "." and links that lead back to the folder.
    if (current == base) Reject(name, folder, "it names the folder itself");
    return (folder / relative).lexically_normal();
}

}  // namespace engine
