#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// What a file is worth after a crash. Data files must survive one: they are flushed to disk before they
// take the old file's place. Derived files (caches that can be rebuilt) skip the flush: a crash may leave
// them empty or torn, and their readers reject such a file and rebuild it.
enum class TFileKind
{
    Data,
    Derived
};

// What a save does with a name that is a symbolic link: follow it (a settings file the user linked
// elsewhere stays linked), or replace the link itself (a folder whose files must never be written through,
// such as a skin's).
enum class TLinks
{
    Follow,
    Replace
};

// Writes a file so that the target is only ever the old or the new content: the bytes go to a temporary
// file beside the target, which Commit renames over the target. The temporary has no name while it is
// written where the file system allows it (O_TMPFILE): a new file takes its name straight from it, a
// replacing save names it ".orvane-tmp-XXXXXX" just before the rename. Elsewhere the temporary has that
// hidden name from the start. A named temporary is locked while its writer lives, and every writer that
// names one first removes the stale temporaries of killed writers from its folder. Destroying an uncommitted
// writer removes the temporary file and leaves the target as it was. A name that is a symbolic link is
// followed: the temporary goes beside the link's target and replaces it, and the link stays (unless
// TLinks::Replace asks for the link itself to be replaced).
//
// Only a regular file or a missing name is ever replaced: a device, a FIFO, a socket or a folder at the name
// (or at the end of the links followed) is refused with EFileError, without being opened. The new file
// keeps the mode of the file it replaces and, where the system allows, its owner and group; a new file
// takes the mode the umask gives. The files of the program's settings folder (the settings hold the
// party-play password) are never readable by anyone but their owner: made 0600, narrowed on every save.
class TAtomicFileWriter
{
public:
    // Throws EFileError when the target is read-only (owner write bit clear), is not a regular file, or the
    // temporary file cannot be created.
    explicit TAtomicFileWriter(std::string fileName, TFileKind kind = TFileKind::Data,
                               TLinks links = TLinks::Follow);
    ~TAtomicFileWriter();
    TAtomicFileWriter(const TAtomicFileWriter&) = delete;
    TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;

    // Throws EFileError on a failed write.
    void Write(const void* data, std::size_t size);
    void Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }
    // Flushes, closes and renames into place; throws EFileError on failure (the target is then untouched).
    void Commit();

    // The file replaced: the name given, or the target of the symbolic link it names.
    const std::string& FileName() const { return fileName_; }

private:
    void Flush();
    // Gives the unnamed temporary the name; false (errno set) when that fails.
    bool LinkAs(const std::string& name) const;
    // Gives the unnamed temporary a name beside the target, so that it can be renamed.
    void NameTemporary();
    // Looks at the target again (EFileError when it is no longer one to replace) and gives the temporary its
    // mode, owner and group; true when a file is there.
    bool TakeOverFacts();
    void Discard() noexcept;

    std::string fileName_;
    TFileKind kind_;
    TLinks links_;
    bool ownerOnly_;
    std::string tempName_; // empty while the temporary has no name
    int fd_ = -1;
    std::string buffer_;
};

// Convenience: the whole content in one go.
void WriteFileAtomically(const std::string& fileName, std::string_view bytes,
                         TFileKind kind = TFileKind::Data, TLinks links = TLinks::Follow);

// Copies a regular file to another name, as WriteFileAtomically writes it. Throws EFileError when the source
// is not a regular file (it is never opened in a way that could wait on a FIFO) or cannot be read.
void CopyFileAtomically(const std::string& from, const std::string& to, TFileKind kind = TFileKind::Data);

// Removes the temporaries that killed writers left in folder: ours by name, owned by this user, older than a
// minute and not locked by a living writer. Also those of an older naming ("<target>.tmp-XXXXXX") beside
// target, when given.
void RemoveStaleTemporaries(const std::string& folder, std::string_view target = {});

} // namespace platform
