#include "sound/wav_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <system_error>

namespace tembrix::sound {
namespace {

constexpr size_t kBlock = 4096;

void PutLe(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string Reason(int error) { return std::generic_category().message(error); }

std::string Failure(const std::string& path, const std::string& why) { return "cannot write \"" + path + "\": " + why; }

// Writes all of `bytes`, through short writes and signals; false with errno set.
bool WriteAll(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A name beside `path` that no one else uses: ".<name>.<pid>-<n>.tmp".
std::string TempName(const std::string& path, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    const size_t slash = path.rfind('/');
    const size_t base = slash == std::string::npos ? 0 : slash + 1;
    char digits[24];
    std::string name = path.substr(0, base) + "." + path.substr(base) + ".";
    name.append(digits, std::to_chars(digits, digits + sizeof digits, ::getpid()).ptr);
    name += "-";
    name.append(digits, std::to_chars(digits, digits + sizeof digits, counter++ + attempt).ptr);
    return name + ".tmp";
}

// Opens a new file beside `path` (mode 0666 less the umask); -1 with errno.
int OpenTemp(const std::string& path, std::string& temp) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        temp = TempName(path, attempt);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The header and the samples, block by block; false with errno set.
bool WriteSamples(int fd, uint32_t rate, uint64_t samples, const RenderBlock& render) {
    const std::string header = WavHeader(rate, samples);
    if (!WriteAll(fd, header.data(), header.size())) return false;
    std::array<float, kBlock> block{};
    std::array<char, 2 * kBlock> bytes{};
    for (uint64_t done = 0; done < samples;) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(kBlock, samples - done));
        render(std::span<float>(block.data(), n));
        for (size_t i = 0; i < n; ++i) {
            const auto v = static_cast<uint16_t>(PcmSample(block[i]));
            bytes[2 * i] = static_cast<char>(v & 0xFF);
            bytes[2 * i + 1] = static_cast<char>(v >> 8);
        }
        if (!WriteAll(fd, bytes.data(), 2 * n)) return false;
        done += n;
    }
    return true;
}

// The folder of `path`, flushed so that the rename survives a crash; a
// folder that cannot be opened for it is no failure of the file.
void SyncFolder(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

int16_t PcmSample(float x) {
    const float clamped = std::clamp(x, -1.0f, 1.0f);  // NaN stays NaN here
    if (!(clamped == clamped)) return 0;
    return static_cast<int16_t>(std::trunc(clamped * 32767.0f));
}

std::string WavHeader(uint32_t rate, uint64_t samples) {
    std::string h = "RIFF";
    PutLe(h, 36 + 2 * samples, 4);
    h += "WAVEfmt ";
    PutLe(h, 16, 4);        // format chunk size
    PutLe(h, 1, 2);         // PCM
    PutLe(h, 1, 2);         // mono
    PutLe(h, rate, 4);
    PutLe(h, 2ull * rate, 4);  // bytes a second
    PutLe(h, 2, 2);         // bytes a frame
    PutLe(h, 16, 2);        // bits a sample
    h += "data";
    PutLe(h, 2 * samples, 4);
    return h;
}

std::string SaveWav(const std::string& path, uint32_t rate, uint64_t samples, const RenderBlock& render) {
    if (samples > kMaxWavSamples) return Failure(path, "too long for a WAV file");
    std::string temp;
    const int fd = OpenTemp(path, temp);
    if (fd < 0) return Failure(path, Reason(errno));
    bool ok = WriteSamples(fd, rate, samples, render) && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return Failure(path, Reason(error));
    }
    SyncFolder(path);
    return "";
}

}  // namespace tembrix::sound
