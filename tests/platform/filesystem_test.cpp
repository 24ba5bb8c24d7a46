/*
 * Tests folder listing and file facts. MatchesMask is checked for wildcards, case rules,
 * multi-byte names and backtracking. FindEntries, ForEachEntry and ListEntries are checked for
 * attribute filters and for how missing, unreadable or stopped listings are reported. Existence,
 * time and entry queries are checked on files and folders. Tests build entries in a TempDir,
 * including FIFOs, links and read-only files, then index results by name with ByName or compare
 * sorted name lists. Times are checked against DateTimeFromUnix of a time set with SetMTime.
 */
#include "platform/filesystem.h"

#include "support/closedpaths.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Keyed by name so checks do not depend on listing order; for a repeated name the last entry wins.
std::map<std::string, TFolderEntry> ByName(const std::vector<TFolderEntry>& entries)
{
    std::map<std::string, TFolderEntry> map;
    for (const TFolderEntry& e : entries)
        map[e.Name] = e;
    return map;
}

// AT_SYMLINK_NOFOLLOW sets the time of a link itself, not its target; both access and modification
// times get the value.
void SetMTime(const std::string& path, time_t seconds)
{
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

} // namespace

TEST(FileSystemMask, WildcardsAndCase)
{
    // Without a case argument, matching ignores case, so ".MP3" matches "*.mp3".
    EXPECT_TRUE(MatchesMask("Song.MP3", "*.mp3"));
    EXPECT_FALSE(MatchesMask("Song.MP3", "*.mp3", MaskCase::Sensitive));
    EXPECT_TRUE(MatchesMask("TAG_wav.so", "TAG_*.so", MaskCase::Sensitive));
    EXPECT_FALSE(MatchesMask("tag_wav.so", "TAG_*.so", MaskCase::Sensitive));
    // The mask must cover the whole name, so the trailing ".1" makes it fail.
    EXPECT_FALSE(MatchesMask("TAG_wav.so.1", "TAG_*.so", MaskCase::Sensitive));
    EXPECT_TRUE(MatchesMask("track01.wav", "track??.wav"));
    // Each ? takes exactly one character: "1" is one too few, "001" one too many.
    EXPECT_FALSE(MatchesMask("track1.wav", "track??.wav"));
    EXPECT_FALSE(MatchesMask("track001.wav", "track??.wav"));
    // "*.*" takes names without a dot too, as on the original platform; "*." does not.
    EXPECT_TRUE(MatchesMask("README", "*.*"));
    // A leading dot is matched by * like any other character.
    EXPECT_TRUE(MatchesMask(".hidden", "*"));
    EXPECT_TRUE(MatchesMask("a.b.c", "*.c"));
    EXPECT_TRUE(MatchesMask("aXbYc", "a*b*c"));
    EXPECT_FALSE(MatchesMask("aXbY", "a*b*c"));
    // The first "ab" leads to "c", so * must backtrack to the later "abd".
    EXPECT_TRUE(MatchesMask("abcabd", "*abd"));
    // ? needs a character to consume, while * also matches nothing.
    EXPECT_FALSE(MatchesMask("", "?"));
    EXPECT_TRUE(MatchesMask("", "*"));
}

TEST(FileSystemMask, Utf8NamesAndBackTracking)
{
    // "?" is one character, not one byte; case folding covers non-ASCII letters.
    EXPECT_TRUE(MatchesMask("\xC3\xA9t\xC3\xA9.mp3", "?t?.mp3"));
    EXPECT_FALSE(MatchesMask("\xC3\xA9t\xC3\xA9.mp3", "??t??.mp3"));
    EXPECT_TRUE(MatchesMask("\xC3\x89T\xC3\x89.MP3", "\xC3\xA9t\xC3\xA9.*"));
    EXPECT_FALSE(MatchesMask("\xC3\x89T\xC3\x89.MP3", "\xC3\xA9t\xC3\xA9.*", MaskCase::Sensitive));
    // Many stars on a long name that fails must not explode.
    const std::string name(4000, 'a');
    // 4000 characters and eight stars: exhaustive backtracking would take combinatorial time, so
    // this must fail fast because no "b" exists.
    EXPECT_FALSE(MatchesMask(name, "*a*a*a*a*a*a*a*a*b"));
    EXPECT_TRUE(MatchesMask(name + "b", "*a*a*a*a*a*a*a*a*b"));
}

TEST(FileSystemFind, ListsEntriesWithTheirFacts)
{
    TempDir dir;
    dir.Write("song.mp3", "12345");
    dir.Write(".hidden.mp3", "x");
    dir.Write("Album/inner.mp3", "x");
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("Album", dir.File("link").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", dir.File("dangling").c_str()), 0);
    dir.Write("locked.txt", "abc");
    ASSERT_EQ(::chmod(dir.File("locked.txt").c_str(), 0444), 0);
    SetMTime(dir.File("song.mp3"), 1600000000);

    // Seven entries were made: song, hidden, Album, pipe, link, dangling and locked.txt.
    const auto all = ByName(FindEntries(dir.Path(), "*"));
    ASSERT_EQ(all.size(), 7u);
    EXPECT_EQ(all.count("."), 0u);
    EXPECT_EQ(all.count(".."), 0u);

    const TFolderEntry& song = all.at("song.mp3");
    // A plain writable file has no attribute bits; the size 5 comes from "12345".
    EXPECT_EQ(song.Attr, 0u);
    EXPECT_EQ(song.Size, 5);
    EXPECT_DOUBLE_EQ(song.Time, DateTimeFromUnix(1600000000));
    // A leading dot in the name gives faHidden.
    EXPECT_EQ(all.at(".hidden.mp3").Attr, static_cast<std::uint32_t>(faHidden));
    EXPECT_EQ(all.at("Album").Attr, static_cast<std::uint32_t>(faDirectory));
    // Folders report size 0.
    EXPECT_EQ(all.at("Album").Size, 0);
    // A FIFO is neither file nor folder and is marked faSysFile.
    EXPECT_EQ(all.at("pipe").Attr, static_cast<std::uint32_t>(faSysFile));
    // Mode 0444 gives faReadOnly.
    EXPECT_EQ(all.at("locked.txt").Attr, static_cast<std::uint32_t>(faReadOnly));
    // Links report their target, and say they are links; one leading nowhere is a system entry.
    EXPECT_EQ(all.at("link").Attr, static_cast<std::uint32_t>(faDirectory | faSymLink));
    // Inode and device come from the target, so the link and Album identify as the same object.
    EXPECT_EQ(all.at("link").Inode, all.at("Album").Inode);
    EXPECT_EQ(all.at("link").Device, all.at("Album").Device);
    EXPECT_EQ(all.at("dangling").Attr, static_cast<std::uint32_t>(faSysFile | faSymLink));
}

TEST(FileSystemFind, AttributeFiltersAndMasks)
{
    TempDir dir;
    dir.Write("a.mp3", "x");
    dir.Write("B.MP3", "x");
    dir.Write("c.ogg", "x");
    dir.Write(".d.mp3", "x");
    dir.Write("Sub.mp3/x", "x");
    dir.Write(".HiddenSub/x", "x");
    ASSERT_EQ(::mkfifo(dir.File("e.mp3").c_str(), 0600), 0);

    // Lists one mask and filter into a sorted vector for comparison.
    auto names = [&](std::string_view mask, std::uint32_t filter) {
        std::vector<std::string> out;
        for (const TFolderEntry& e : FindEntries(dir.Path(), mask, filter))
            out.push_back(e.Name);
        std::sort(out.begin(), out.end());
        return out;
    };
    // The read-only filter: plain and read-only files only.
    EXPECT_EQ(names("*.*", faReadOnly), (std::vector<std::string>{"B.MP3", "a.mp3", "c.ogg"}));
    EXPECT_EQ(names("*.mp3", faReadOnly), (std::vector<std::string>{"B.MP3", "a.mp3"}));
    // The folder filter: files and folders, but nothing hidden or system.
    EXPECT_EQ(names("*.*", faDirectory), (std::vector<std::string>{"B.MP3", "Sub.mp3", "a.mp3", "c.ogg"}));
    // faAnyFile admits the hidden .d.mp3 and the FIFO e.mp3; .HiddenSub fails the mask.
    EXPECT_EQ(names("*.mp3", faAnyFile),
              (std::vector<std::string>{".d.mp3", "B.MP3", "Sub.mp3", "a.mp3", "e.mp3"}));
    // Case-insensitively, the four non-folders .d.mp3, B.MP3, a.mp3 and e.mp3 match; Sub.mp3 is
    // dropped.
    EXPECT_EQ(names("*.MP3", faAnyFile & ~faDirectory).size(), 4u);

    // An entry with no attributes passes any filter, even 0.
    EXPECT_TRUE(PassesAttrFilter(faReadOnly, 0));
    // A hidden folder passes only when the filter includes faHidden.
    EXPECT_FALSE(PassesAttrFilter(faDirectory | faHidden, faDirectory));
    EXPECT_TRUE(PassesAttrFilter(faDirectory | faHidden, faDirectory | faHidden));
}

TEST(FileSystemFind, MissingUnreadableAndStoppedFolders)
{
    TempDir dir;
    int calls = 0;
    // A missing folder returns false without ever calling the callback.
    EXPECT_FALSE(ForEachEntry(dir.File("missing"), "*", faAnyFile,
                              [&](const TFolderEntry&) { return ++calls, true; }));
    EXPECT_TRUE(FindEntries(dir.File("missing"), "*").empty());
    EXPECT_EQ(calls, 0);

    dir.Write("1", "");
    dir.Write("2", "");
    dir.Write("3", "");
    // Returning false stops the listing: the 1st call returns true, the 2nd false, so calls is 2,
    // and the result stays true because the folder was read.
    EXPECT_TRUE(ForEachEntry(dir.Path(), "*", faAnyFile, [&](const TFolderEntry&) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);

    dir.Write("closed/x", "");
    // Mode 0 bars the listing for everyone but root, so only other users check the failure.
    ASSERT_EQ(::chmod(dir.File("closed").c_str(), 0), 0);
    if (::geteuid() != 0) {
        EXPECT_FALSE(
            ForEachEntry(dir.File("closed"), "*", faAnyFile, [](const TFolderEntry&) { return true; }));
    }
    // A file is not a folder to enumerate.
    EXPECT_FALSE(ForEachEntry(dir.File("1"), "*", faAnyFile, [](const TFolderEntry&) { return true; }));
}

namespace {

// The state of a listing and the names it visited, sorted: "present: a b".
std::string Listed(const std::string& folder, std::vector<std::string>& unreadable)
{
    // A set keeps the visited names sorted for the text below.
    std::set<std::string> seen;
    // Entries that cannot be examined go into unreadable by full path rather than to the callback.
    const TPathState state = ListEntries(
        folder, "*", faAnyFile, [&](const TFolderEntry& e) { return seen.insert(e.Name), true; },
        &unreadable);
    std::string text = state == TPathState::Present ? "present:"
                       : state == TPathState::Gone  ? "gone:"
                                                    : "unreadable:";
    for (const std::string& name : seen)
        text += " " + name;
    // The caller's vector is appended to, not cleared, and sorted for comparison.
    std::sort(unreadable.begin(), unreadable.end());
    return text;
}

} // namespace

// Only a name that leads nowhere is gone; what cannot be looked at is told apart, by the folder or by the
// entry (a link in a circle is one even for root).
TEST(FileSystemFind, GoneIsToldFromUnreadable)
{
    TempDir dir;
    const std::string file = dir.Write("Music/One.wav", "1");
    dir.Write("Music/Sub/Two.wav", "2");
    // A link to itself cannot be resolved, so the listing reports it as unreadable instead of
    // visiting it.
    ASSERT_EQ(::symlink("Loop.wav", dir.File("Music/Loop.wav").c_str()), 0);
    std::vector<std::string> unreadable;
    EXPECT_EQ(Listed(dir.File("Music"), unreadable), "present: One.wav Sub");
    EXPECT_EQ(unreadable, std::vector<std::string>{dir.File("Music/Loop.wav")});
    EXPECT_EQ(PathState(dir.File("Music/Loop.wav")), TPathState::Unreadable);
    EXPECT_EQ(Listed(dir.File("Gone"), unreadable), "gone:");
    EXPECT_EQ(Listed(file, unreadable), "gone:");
    // A path running through a regular file is gone, not unreadable.
    EXPECT_EQ(PathState(file + "/Below.wav"), TPathState::Gone);
    EXPECT_EQ(ReadState(dir.File("Music/Gone.wav")), TPathState::Gone);
    // A folder none of whose entries can be looked at is unreadable as a whole, not entry by entry.
    unreadable.clear();
    // Sub's only entry is Two.wav, closed here with EIO.
    const ClosedPaths closed({dir.File("Music/Sub/Two.wav")}, {}, EIO);
    EXPECT_EQ(Listed(dir.File("Music/Sub"), unreadable), "unreadable:");
    EXPECT_TRUE(unreadable.empty());
}

TEST(FileSystemInfo, ExistenceAndTimes)
{
    TempDir dir;
    const std::string file = dir.Write("x.wav", "abc");
    SetMTime(file, 1500000000);
    EXPECT_TRUE(FileExists(file));
    // FileExists is true for regular files only, not for folders.
    EXPECT_FALSE(FileExists(dir.Path()));
    EXPECT_FALSE(FileExists(dir.File("missing/x.wav")));
    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(DirectoryExists(dir.Path()));
    // A trailing slash on a folder is accepted.
    EXPECT_TRUE(DirectoryExists(dir.Path() + "/"));
    EXPECT_FALSE(DirectoryExists(file));
    EXPECT_FALSE(DirectoryExists(""));
    ASSERT_TRUE(FileModificationTime(file).has_value());
    // The time goes through DateTimeFromUnix, the same conversion the listing uses.
    EXPECT_DOUBLE_EQ(*FileModificationTime(file), DateTimeFromUnix(1500000000));
    EXPECT_FALSE(FileModificationTime(dir.File("missing")).has_value());

    const auto info = EntryInfo(file);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->Name, "x.wav");
    EXPECT_EQ(info->Size, 3);
    // With a trailing slash the entry still gets a non-empty name.
    const auto folder = EntryInfo(dir.Path() + "/");
    ASSERT_TRUE(folder.has_value());
    EXPECT_TRUE(folder->IsFolder());
    EXPECT_FALSE(folder->Name.empty());
    // The root folder's name is "/" itself.
    EXPECT_EQ(EntryInfo("/")->Name, "/");
    EXPECT_FALSE(EntryInfo(dir.File("missing")).has_value());
}
