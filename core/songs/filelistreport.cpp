#include "core/songs/filelistreport.h"

#include "core/util/orvanexutils.h"

#include <cstdint>
#include <filesystem>

namespace {

// Well-formed UTF-8 only: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t more = 0;
        unsigned char low = 0x80; // the bounds of the second byte
        unsigned char high = 0xBF;
        if (c < 0x80) {
            more = 0;
        } else if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            low = c == 0xE0 ? 0xA0 : 0x80;
            high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            low = c == 0xF0 ? 0x90 : 0x80;
            high = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (i + more >= text.size() && more > 0)
            return false;
        for (std::size_t k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
                return false;
        }
        i += more + 1;
    }
    return true;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Latin1ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (const char ch : text)
        AppendUtf8(out, static_cast<unsigned char>(ch));
    return out;
}

// UTF-16 text after its byte order mark, as editors save "Unicode". A surrogate without its other half
// becomes U+FFFD; an odd last byte is dropped.
std::string Utf16ToUtf8(std::string_view text, bool bigEndian)
{
    const auto unit = [text, bigEndian](std::size_t i) {
        const auto first = static_cast<unsigned char>(text[i]);
        const auto second = static_cast<unsigned char>(text[i + 1]);
        return static_cast<char32_t>(bigEndian ? (first << 8 | second) : (second << 8 | first));
    };
    const auto inRange = [](char32_t c, char32_t low, char32_t high) { return c >= low && c <= high; };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        char32_t c = unit(i);
        if (inRange(c, 0xD800, 0xDBFF) && i + 3 < text.size() && inRange(unit(i + 2), 0xDC00, 0xDFFF)) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        }
        AppendUtf8(out, inRange(c, 0xD800, 0xDFFF) ? 0xFFFD : c);
    }
    return out;
}

std::string AsUtf8(std::string_view text)
{
    return IsUtf8(text) ? std::string(text) : Latin1ToUtf8(text);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string PercentDecoded(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexDigit(text[i + 1]);
            const int low = HexDigit(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// The path of a "file:" URL, its bytes as written: "file:///a/b", "file://localhost/a/b" and "file:/a/b" all
// give "/a/b".
std::string FileUrlPath(std::string_view url)
{
    std::string_view rest = url.substr(5);
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    return PercentDecoded(rest);
}

// The full, lexically normal name of path: a relative one lies in folder. The library keeps its songs
// under such names, so an entry written as "m3u/../lib/a.wav" is the song the library knows as "lib/a.wav".
std::string FullName(const std::string& path, const std::filesystem::path& folder)
{
    return (folder / path).lexically_normal().string();
}

std::string Entry(std::string_view line, const std::filesystem::path& folder)
{
    if (IsInternetAddress(line))
        return AsUtf8(line);
    const bool url = StartsWithNoCase(line, "file:");
    const std::string written = url ? FileUrlPath(line) : std::string(line);
    std::string converted = AsUtf8(written);
    // Players on the original platform write relative entries with backslashes.
    if (!url && !converted.starts_with('/'))
        for (char& c : converted)
            if (c == '\\')
                c = '/';
    const std::string full = FullName(converted, folder);
    // A name on disk that is not UTF-8 (Latin-1 bytes) is found by the bytes the list holds.
    if (written != converted && written.find('\0') == std::string::npos) {
        std::string asWritten = FullName(written, folder);
        if (asWritten != full && FileExistsNoError(asWritten))
            return asWritten;
    }
    return full;
}

std::filesystem::path AbsoluteFolder(const std::string& folder)
{
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(folder.empty() ? "." : folder, ec);
    return ec ? std::filesystem::path(folder) : absolute;
}

// The text of an M3U file as UTF-8 or as single bytes: a UTF-16 file is decoded, byte order marks go.
std::string_view Decoded(std::string_view text, std::string& scratch)
{
    const bool little = text.starts_with("\xFF\xFE");
    if (little || text.starts_with("\xFE\xFF")) {
        scratch = Utf16ToUtf8(text.substr(2), !little);
        return scratch;
    }
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    return text;
}

} // namespace

bool IsInternetAddress(std::string_view entry)
{
    const std::size_t colon = entry.find("://");
    if (colon == std::string_view::npos || colon == 0)
        return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = entry[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!letter && !(i > 0 && other))
            return false;
    }
    return !StartsWithNoCase(entry, "file:");
}

void ReadM3UEntries(std::string_view text, const std::string& folder, TStrings& entries)
{
    std::string scratch;
    text = Decoded(text, scratch);
    const std::filesystem::path base = AbsoluteFolder(folder);
    entries.BeginUpdate();
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        entries.Add(Entry(line, base));
    }
    entries.EndUpdate();
}

std::string TfileListReport::Describe(const std::string& fileName) const
{
    if (!read)
        return "Could not read the playlist file \"" + fileName + "\".";
    if (Skipped() == 0)
        return kept ? "The playlist file \"" + fileName +
                          "\" lists no songs.\rThe playlist was left as it was."
                    : std::string();
    std::string text = std::to_string(Skipped()) + " of " + std::to_string(added + Skipped()) +
                       " entries of \"" + fileName + "\" could not be loaded:";
    const auto line = [&text](int count, const char* one, const char* many) {
        if (count > 0)
            text += "\r" + std::to_string(count) + " " + (count == 1 ? one : many);
    };
    line(notFound, "file not found", "files not found");
    line(special, "special file (a folder, a pipe or a device)", "special files (folders, pipes or devices)");
    line(notSongs, "file that is not a song", "files that are not songs");
    line(addresses, "internet address (only files are played)", "internet addresses (only files are played)");
    if (kept)
        text += "\rThe playlist was left as it was.";
    return text;
}
