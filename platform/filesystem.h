#pragma once

#include "datetime.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Files and folders: existence, times and folder enumeration in the manner of FindFirst/FindNext.
namespace platform {

// Attribute bits of an entry; the values are those of the framework's faXxx constants.
enum FileAttribute : std::uint32_t
{
    faReadOnly = 0x01,  // the owner may not write it
    faHidden = 0x02,    // the name starts with "."
    faSysFile = 0x04,   // neither a file nor a folder: socket, FIFO, device, or a link that leads nowhere
    faDirectory = 0x10, // a folder, or a link to one
    faSymLink = 0x40,   // the entry is a symbolic link; the other facts are those of its target
};
constexpr std::uint32_t faAnyFile = faReadOnly | faHidden | faSysFile | faDirectory | faSymLink;

// Name masks ("*.mp3", "TAG_*.so", "track??.wav"): "*" matches any run of characters, "?" one character
// (one UTF-8 code point); "*.*" matches every name, as it does on the original platform.
enum class MaskCase
{
    Insensitive,
    Sensitive
};
bool MatchesMask(std::string_view name, std::string_view mask, MaskCase maskCase = MaskCase::Insensitive);

struct TFolderEntry
{
    std::string Name; // without folder
    std::uint32_t Attr = 0;
    std::int64_t Size = 0; // 0 for folders
    TDateTime Time = 0;    // modification time, local
    // Identity of the entry (of the link's target for links), so that tree walks can avoid loops.
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;

    bool IsFolder() const { return (Attr & faDirectory) != 0; }
    bool IsSymLink() const { return (Attr & faSymLink) != 0; }
    bool IsHidden() const { return (Attr & faHidden) != 0; }
    bool IsSystem() const { return (Attr & faSysFile) != 0; }
};

// True when an entry with these attributes passes the filter as FindFirst's attribute argument: plain and
// read-only files always pass; hidden, system and folder entries only when the filter holds their bits.
bool PassesAttrFilter(std::uint32_t entryAttr, std::uint32_t filter);

// What looking at a path found. Gone: nothing has that name (ENOENT), or a name leads below a file
// (ENOTDIR). Unreadable: something may be there but cannot be looked at (no rights, an I/O error, a loop of
// links), which is never to be taken for gone.
enum class TPathState
{
    Present,
    Gone,
    Unreadable
};

// The state an error number of the system stands for (0: Present).
TPathState PathStateOf(int error);

// Calls visit for every entry of folder (not "." and "..") that matches mask and passes filter, in the order
// the file system gives; visit returns false to stop. Costs one directory read and one or two stat calls per
// matching entry. An entry that is there but cannot be looked at is left out, and its full name added to
// unreadable when given; a folder none of whose entries can be looked at (no right to search it) is
// Unreadable as a whole, and so is one whose reading broke off (its entries visited so far are only part).
TPathState ListEntries(const std::string& folder, std::string_view mask, std::uint32_t filter,
                       const std::function<bool(const TFolderEntry&)>& visit,
                       std::vector<std::string>* unreadable = nullptr,
                       MaskCase maskCase = MaskCase::Insensitive);
// ListEntries, answering true when the folder was Present.
bool ForEachEntry(const std::string& folder, std::string_view mask, std::uint32_t filter,
                  const std::function<bool(const TFolderEntry&)>& visit,
                  MaskCase maskCase = MaskCase::Insensitive);
// The same entries as a list; empty when the folder cannot be read.
std::vector<TFolderEntry> FindEntries(const std::string& folder, std::string_view mask,
                                      std::uint32_t filter = faAnyFile,
                                      MaskCase maskCase = MaskCase::Insensitive);

// Facts of one path (following links), or nothing when it does not exist.
std::optional<TFolderEntry> EntryInfo(const std::string& path);

// What stat (following links) finds at path; facts, when given, receives the facts of a Present path.
TPathState PathState(const std::string& path, TFolderEntry* facts = nullptr);
// Whether the file opens for reading (without waiting on a FIFO): Unreadable when it is there but may not
// be read, or reading it fails.
TPathState ReadState(const std::string& path);

// How a path is asked about: looked at (a folder listed, an entry or a path stat-ed) or opened for reading.
enum class TAccess
{
    Look,
    Read
};
// Test seam: asked before the file system about each path that ListEntries (the folder and each entry),
// PathState and ReadState look at; an answer other than 0 is taken as the error the system gave for it, so
// that a test run as root still meets a folder it may not read. Set it only while no other thread lists.
void SetAccessFault(std::function<int(const std::string& path, TAccess access)> fault);

// Anything but a folder, following links.
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Modification time as a local date-time; nothing when the path does not exist.
std::optional<TDateTime> FileModificationTime(const std::string& path);

} // namespace platform
