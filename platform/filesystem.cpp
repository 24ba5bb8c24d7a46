/*
 * Answers questions about paths and lists folders with POSIX calls. Names are matched against
 * masks by a greedy glob. Each listed entry is stat-ed relative to the open folder's descriptor
 * and turned into a TFolderEntry by FillFromStat, and the attribute filter then decides which
 * entries reach the visitor. System errors are mapped to TPathState by PathStateOf, so a missing
 * name and one that cannot be looked at stay apart. When a process-wide fault hook is set,
 * ListEntries (for the folder and each entry), PathState and ReadState ask it before the system,
 * and a nonzero answer is taken as the errno the system gave.
 */
#include "filesystem.h"

#include "textcompare.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

namespace platform {
namespace {

// An empty view counts as ASCII, so an empty name or mask takes the byte-folding path.
bool IsAscii(std::string_view s)
{
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Lowers only A to Z, and only when fold is set; every other byte, including those of UTF-8
// sequences, compares as it is.
char Fold(char c, bool fold)
{
    return fold && c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// Length of the UTF-8 sequence starting at s[i] (1 for stray bytes), so that "?" takes one code point.
std::size_t CharLength(std::string_view s, std::size_t i)
{
    // Counts the lead byte plus the continuation bytes (10xxxxxx) after it, never past the end:
    // for "é" stored as C3 A9 at i, n ends at 2.
    std::size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

// Greedy glob with one back-tracking point: linear for masks with a single "*", never exponential.
bool Glob(std::string_view name, std::string_view mask, bool fold)
{
    std::size_t n = 0, m = 0;
    // starMask is the place of the last "*" met and starName the name position it currently stands
    // for; while starMask is npos, a mismatch fails at once.
    std::size_t starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            // A "*" first matches nothing: its place is remembered and matching goes on with the
            // rest of the mask.
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && mask[m] == '?') {
            n += CharLength(name, n);
            ++m;
        } else if (m < mask.size() && Fold(mask[m], fold) == Fold(name[n], fold)) {
            ++n;
            ++m;
        } else if (starMask != std::string_view::npos) {
            // On a mismatch after a star, the star takes one more code point of the name and the
            // mask is retried after it; for name "ab.mp3" and mask "*.mp3" the star grows over
            // "a", then "b", until "." matches.
            m = starMask + 1;
            starName += CharLength(name, starName);
            n = starName;
        } else {
            return false;
        }
    }
    // With the name used up, trailing stars match the empty rest, and anything else left in the
    // mask means no match.
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

double UnixTime(const struct timespec& t)
{
    // Whole seconds since the epoch, with the nanoseconds as the fraction.
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

void FillFromStat(TFolderEntry& entry, const struct stat& st)
{
    // Only adds bits to those the caller already set (faHidden, faSymLink); anything that is
    // neither folder nor regular file becomes faSysFile, and only regular files get a size.
    if (S_ISDIR(st.st_mode))
        entry.Attr |= faDirectory;
    else if (!S_ISREG(st.st_mode))
        entry.Attr |= faSysFile;
    if ((st.st_mode & S_IWUSR) == 0)
        entry.Attr |= faReadOnly;
    entry.Size = S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : 0;
    entry.Time = DateTimeFromUnix(UnixTime(st.st_mtim));
    entry.Device = static_cast<std::uint64_t>(st.st_dev);
    entry.Inode = static_cast<std::uint64_t>(st.st_ino);
}

// Fills entry for name inside the open folder dirFd; answers 0, or the error that kept the entry from being
// looked at (ENOENT when it vanished meanwhile). A link that leads nowhere is listed, as a system entry.
int StatEntry(int dirFd, const char* name, unsigned char type, TFolderEntry& entry)
{
    struct stat st
    {
    };
    // The directory's type hint saves the lstat; only DT_UNKNOWN needs one, and a non-link found
    // that way is finished with that single call.
    bool isLink = type == DT_LNK;
    if (type == DT_UNKNOWN) {
        if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return errno;
        isLink = S_ISLNK(st.st_mode);
        if (!isLink) {
            FillFromStat(entry, st);
            return 0;
        }
    }
    if (isLink)
        entry.Attr |= faSymLink;
    // This fstatat follows the link, so a link to a folder gets faDirectory and the target's size,
    // time and identity.
    if (::fstatat(dirFd, name, &st, 0) != 0) {
        const int error = errno;
        // Only a link whose target is Gone is still listed; any other error, and every error on a
        // non-link, goes back to the caller.
        if (!isLink || PathStateOf(error) != TPathState::Gone)
            return error;
        entry.Attr |= faSysFile;
        struct stat own
        {
        };
        // A dangling link takes the time and identity of the link itself; if even this lstat
        // fails, the entry is listed with zeros.
        if (::fstatat(dirFd, name, &own, AT_SYMLINK_NOFOLLOW) == 0) {
            entry.Time = DateTimeFromUnix(UnixTime(own.st_mtim));
            entry.Device = static_cast<std::uint64_t>(own.st_dev);
            entry.Inode = static_cast<std::uint64_t>(own.st_ino);
        }
        return 0;
    }
    FillFromStat(entry, st);
    return 0;
}

using TAccessFault = std::function<int(const std::string&, TAccess)>;

TAccessFault& AccessFault()
{
    // Function-local static, so the hook exists before its first use; it is empty until
    // SetAccessFault sets it.
    static TAccessFault fault;
    return fault;
}

int FaultAt(const std::string& path, TAccess access = TAccess::Look)
{
    const TAccessFault& fault = AccessFault();
    // Without a hook the answer is 0, so the file system alone decides.
    return fault ? fault(path, access) : 0;
}

std::string EntryPath(const std::string& folder, std::string_view name)
{
    // Adds a slash only when one is missing, and none to an empty folder: ("", "a") gives "a",
    // ("x/", "a") gives "x/a".
    std::string path = folder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += name;
    return path;
}

struct DirCloser
{
    // Lets the unique_ptr in ListEntries close the DIR on every return path.
    void operator()(DIR* dir) const { ::closedir(dir); }
};

} // namespace

bool MatchesMask(std::string_view name, std::string_view mask, MaskCase maskCase)
{
    // Both catch-all masks match every name, including names without a dot, before any globbing.
    if (mask == "*.*" || mask == "*")
        return true;
    if (maskCase == MaskCase::Sensitive)
        return Glob(name, mask, false);
    // When both sides are ASCII, Glob folds byte by byte; otherwise both are lower-cased whole by
    // LowerCase and then compared exactly.
    if (IsAscii(name) && IsAscii(mask))
        return Glob(name, mask, true);
    return Glob(LowerCase(name), LowerCase(mask), false);
}

bool PassesAttrFilter(std::uint32_t entryAttr, std::uint32_t filter)
{
    constexpr std::uint32_t special = faHidden | faSysFile | faDirectory;
    // Only the hidden, system and folder bits can exclude an entry, namely when the entry has one
    // that the filter lacks; a hidden folder (0x12) against filter faDirectory (0x10) leaves 0x02
    // and fails.
    return (entryAttr & special & ~filter) == 0;
}

TPathState PathStateOf(int error)
{
    if (error == 0)
        return TPathState::Present;
    // ENOTDIR counts as Gone because a path through a file names nothing; every other nonzero
    // error is Unreadable.
    return error == ENOENT || error == ENOTDIR ? TPathState::Gone : TPathState::Unreadable;
}

TPathState ListEntries(const std::string& folder, std::string_view mask, std::uint32_t filter,
                       const std::function<bool(const TFolderEntry&)>& visit,
                       std::vector<std::string>* unreadable, MaskCase maskCase)
{
    // An empty folder lists the current directory, while EntryPath still builds bare names from
    // the empty folder string.
    const std::string path = folder.empty() ? std::string(".") : folder;
    if (const int error = FaultAt(path))
        return PathStateOf(error);
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(path.c_str()));
    if (!dir)
        return PathStateOf(errno);
    const int dirFd = ::dirfd(dir.get());
    // Checked once, so that without a hook no path string is built for each entry.
    const bool faulty = static_cast<bool>(AccessFault());
    std::vector<std::string> closed;
    // Counts the entries that could be looked at, including those the filter later rejects; it
    // tells a folder that cannot be searched apart from one that has a few unreadable entries.
    std::size_t seen = 0;
    TFolderEntry entry;
    for (;;) {
        // readdir returns null both at the end and on an error; clearing errno first tells the two
        // apart, and an error midway makes the whole listing Unreadable even after some visits.
        errno = 0;
        const dirent* d = ::readdir(dir.get());
        if (!d) {
            if (errno != 0)
                return TPathState::Unreadable;
            break;
        }
        const std::string_view name(d->d_name);
        if (name == "." || name == "..")
            continue;
        if (!MatchesMask(name, mask, maskCase))
            continue;
        // Cheap rejection before the stat call: hidden entries and folders known from the directory itself.
        if (name[0] == '.' && (filter & faHidden) == 0)
            continue;
        if (d->d_type == DT_DIR && (filter & faDirectory) == 0)
            continue;
        // Reset for each entry because StatEntry and FillFromStat only add bits to it.
        entry = TFolderEntry{};
        entry.Name = name;
        if (name[0] == '.')
            entry.Attr |= faHidden;
        int error = faulty ? FaultAt(EntryPath(folder, name)) : 0;
        if (error == 0)
            error = StatEntry(dirFd, d->d_name, d->d_type, entry);
        // Entries that vanished (Gone) are skipped without a trace; only Unreadable ones are
        // recorded.
        if (error != 0) {
            if (PathStateOf(error) == TPathState::Unreadable)
                closed.push_back(EntryPath(folder, name));
            continue;
        }
        ++seen;
        if (!PassesAttrFilter(entry.Attr, filter))
            continue;
        // Stopping early in the visitor still yields Present.
        if (!visit(entry))
            break;
    }
    // When matching entries failed and none could be looked at, the folder is Unreadable and the
    // names are not handed out; an empty folder has neither and is Present.
    if (!closed.empty() && seen == 0)
        return TPathState::Unreadable;
    if (unreadable)
        unreadable->insert(unreadable->end(), closed.begin(), closed.end());
    return TPathState::Present;
}

bool ForEachEntry(const std::string& folder, std::string_view mask, std::uint32_t filter,
                  const std::function<bool(const TFolderEntry&)>& visit, MaskCase maskCase)
{
    return ListEntries(folder, mask, filter, visit, nullptr, maskCase) == TPathState::Present;
}

std::vector<TFolderEntry> FindEntries(const std::string& folder, std::string_view mask, std::uint32_t filter,
                                      MaskCase maskCase)
{
    std::vector<TFolderEntry> entries;
    // The listing's state is not checked here; whatever the visitor collected is returned.
    ForEachEntry(
        folder, mask, filter,
        [&entries](const TFolderEntry& e) {
            entries.push_back(e);
            return true;
        },
        maskCase);
    return entries;
}

std::optional<TFolderEntry> EntryInfo(const std::string& path)
{
    if (path.empty())
        return std::nullopt;
    struct stat st
    {
    };
    // lstat comes first so that a link is recognised and marked before it is followed.
    if (::lstat(path.c_str(), &st) != 0)
        return std::nullopt;
    TFolderEntry entry;
    std::string_view name(path);
    // Trailing slashes are dropped, so "a/b/" is named "b"; the root "/" keeps the name "/".
    while (name.size() > 1 && name.back() == '/')
        name.remove_suffix(1);
    const std::size_t slash = name.rfind('/');
    entry.Name = slash == std::string_view::npos || name.size() == 1 ? name : name.substr(slash + 1);
    // "." and ".." are not marked hidden, although they start with a dot.
    if (!entry.Name.empty() && entry.Name[0] == '.' && entry.Name != "." && entry.Name != "..")
        entry.Attr |= faHidden;
    if (S_ISLNK(st.st_mode)) {
        entry.Attr |= faSymLink;
        // A dangling link is returned as a system entry with no size, time or identity.
        if (::stat(path.c_str(), &st) != 0) {
            entry.Attr |= faSysFile;
            return entry;
        }
    }
    FillFromStat(entry, st);
    return entry;
}

TPathState PathState(const std::string& path, TFolderEntry* facts)
{
    if (path.empty())
        return TPathState::Gone;
    if (const int error = FaultAt(path))
        return PathStateOf(error);
    struct stat st
    {
    };
    // stat follows links, so a dangling link reports ENOENT and is Gone.
    if (::stat(path.c_str(), &st) != 0)
        return PathStateOf(errno);
    // facts is cleared and then filled, and only for a Present path.
    if (facts) {
        *facts = TFolderEntry{};
        FillFromStat(*facts, st);
    }
    return TPathState::Present;
}

TPathState ReadState(const std::string& path)
{
    if (path.empty())
        return TPathState::Gone;
    if (const int error = FaultAt(path, TAccess::Read))
        return PathStateOf(error);
    // O_NONBLOCK keeps open from waiting for a writer on a FIFO, and O_NOCTTY keeps a terminal
    // from becoming the controlling one; the file is only opened and closed, never read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return PathStateOf(errno);
    ::close(fd);
    return TPathState::Present;
}

void SetAccessFault(std::function<int(const std::string& path, TAccess access)> fault)
{
    // An empty function turns the hook off again.
    AccessFault() = std::move(fault);
}

bool FileExists(const std::string& path)
{
    struct stat st
    {
    };
    // Devices and FIFOs count as files; a dangling link does not, since stat follows it.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& path)
{
    struct stat st
    {
    };
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<TDateTime> FileModificationTime(const std::string& path)
{
    struct stat st
    {
    };
    // Any stat failure, not only absence, gives nothing.
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return DateTimeFromUnix(UnixTime(st.st_mtim));
}

} // namespace platform
