/*
 * Reads a stream held either as bytes in memory or as a regular file read through a 64 KiB buffer.
 * For a file, window_ views the valid part of buffer_ and windowPos_ its next unread byte. Fill
 * slides the unread tail to the buffer's front and refills the rest, ReadBufferSlow takes whatever
 * the inline ReadBuffer cannot, and Skip and Seek move the file and the window together. position_
 * counts bytes consumed from the start and size_ is fixed once, so every read is checked against
 * Remaining before it copies or allocates, throwing EReadError.
 */
#include "core/songs/streamreader.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

namespace {

constexpr std::size_t kFileBufferSize = 1 << 16;
const char* const kReadErrorText = "Stream read error";

} // namespace

TstreamReader::TstreamReader(std::string_view bytes) : window_(bytes), size_(bytes.size()) {}

TstreamReader::~TstreamReader()
{
    if (file_)
        std::fclose(file_);
}

std::unique_ptr<TstreamReader> TstreamReader::OpenFile(const std::string& fileName)
{
    std::FILE* f = std::fopen(fileName.c_str(), "rb");
    if (!f)
        return nullptr;
    struct stat st
    {
    };
    // Only regular files are taken, since Remaining and every length check rely on the size fstat
    // gives here.
    if (::fstat(::fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(f);
        return nullptr;
    }
    std::unique_ptr<TstreamReader> reader(new TstreamReader());
    reader->file_ = f;
    reader->size_ = static_cast<std::uint64_t>(st.st_size);
    reader->buffer_.resize(kFileBufferSize);
    return reader;
}

// Makes at least wanted bytes (or all that is left) available in the window.
bool TstreamReader::Fill(std::size_t wanted)
{
    const std::size_t have = window_.size() - windowPos_;
    if (have >= wanted)
        return true;
    if (!file_)
        return false;
    if (buffer_.size() < wanted)
        buffer_.resize(wanted);
    // The unread bytes move to the front so the window stays contiguous: with 10 bytes left and 16
    // wanted, they go to 0..9 and fread fills from 10.
    if (have > 0)
        std::memmove(buffer_.data(), window_.data() + windowPos_, have);
    std::size_t got = have;
    // fread may return short, so the loop runs until the buffer is full or fread gives 0 at the
    // end or on an error; a refill reads the whole buffer, not just wanted.
    while (got < buffer_.size()) {
        const std::size_t n = std::fread(buffer_.data() + got, 1, buffer_.size() - got, file_);
        if (n == 0)
            break;
        got += n;
    }
    window_ = std::string_view(buffer_.data(), got);
    windowPos_ = 0;
    // False when the file ended before wanted bytes; the caller turns that into EReadError.
    return got >= wanted;
}

void TstreamReader::ReadBufferSlow(void* dest, std::size_t count)
{
    if (count > Remaining())
        throw EReadError(kReadErrorText);
    auto* out = static_cast<char*>(dest);
    // A read larger than the buffer bypasses it: the window's rest is copied, the remainder goes
    // straight from the file into dest, and the window is marked spent so the next read refills.
    if (file_ && count > buffer_.size()) {
        // Large blocks go straight from the file after what the window still holds.
        const std::size_t have = window_.size() - windowPos_;
        if (have > 0)
            std::memcpy(out, window_.data() + windowPos_, have);
        windowPos_ = window_.size();
        if (std::fread(out + have, 1, count - have, file_) != count - have)
            throw EReadError(kReadErrorText);
        position_ += count;
        return;
    }
    if (!Fill(count))
        throw EReadError(kReadErrorText);
    if (count > 0)
        std::memcpy(out, window_.data() + windowPos_, count);
    windowPos_ += count;
    position_ += count;
}

std::int16_t TstreamReader::ReadInt16()
{
    unsigned char b[2];
    ReadBuffer(b, 2);
    // Little-endian: bytes 0x34 0x12 give 0x1234; going through uint16 keeps bit 15 as the sign,
    // so 0xFF 0xFF gives -1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | (b[1] << 8)));
}

std::int32_t TstreamReader::ReadInt32()
{
    unsigned char b[4];
    ReadBuffer(b, 4);
    const std::uint32_t v = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                            (static_cast<std::uint32_t>(b[2]) << 16) |
                            (static_cast<std::uint32_t>(b[3]) << 24);
    return static_cast<std::int32_t>(v);
}

std::string TstreamReader::ReadString(std::size_t count)
{
    if (count > Remaining())
        throw EReadError(kReadErrorText);
    std::string s(count, '\0');
    ReadBuffer(s.data(), count);
    return s;
}

void TstreamReader::Skip(std::uint64_t count)
{
    if (count > Remaining())
        throw EReadError(kReadErrorText);
    // In memory the window is the whole stream, so windowPos_ and position_ stay equal.
    if (!file_) {
        windowPos_ += static_cast<std::size_t>(count);
        position_ += count;
        return;
    }
    const std::size_t have = window_.size() - windowPos_;
    if (count <= have) {
        windowPos_ += static_cast<std::size_t>(count);
    } else {
        // The file sits just past the window's end, so only the part beyond what the window holds
        // is sought over.
        if (std::fseek(file_, static_cast<long>(count - have), SEEK_CUR) != 0)
            throw EReadError(kReadErrorText);
        windowPos_ = window_.size();
    }
    position_ += count;
}

void TstreamReader::Seek(std::uint64_t position)
{
    if (position > size_)
        throw EReadError(kReadErrorText);
    if (!file_) {
        windowPos_ = static_cast<std::size_t>(position);
    } else {
        if (std::fseek(file_, static_cast<long>(position), SEEK_SET) != 0)
            throw EReadError(kReadErrorText);
        // The buffered bytes no longer follow the file position, so the window is dropped and the
        // next read refills it.
        window_ = {};
        windowPos_ = 0;
    }
    position_ = position;
}
