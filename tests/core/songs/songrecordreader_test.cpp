// A large song list is read on helper threads: whatever the file holds, the list comes out as a read on one
// thread makes it, and the stream is left where that read leaves it.
#include "support/testsongs.h"

#include "core/songs/audiotaglist.h"
#include "core/songs/audiotagstream.h"
#include "core/songs/songrecordreader.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kSongs = 20000; // three chunks and more: read on helpers

// A song list file and where each song's record starts in it. Every title holds a record's signature, so
// each chunk meets one inside a text before its first record.
struct TlistFile
{
    std::string bytes;
    std::vector<std::size_t> records;
};

std::string Signature()
{
    return std::string("TPF0") + static_cast<char>(9) + "TaudioTag";
}

std::unique_ptr<TaudioTag> NumberedSong(int i, std::size_t commentSize = 0)
{
    auto song = Song("Artist " + std::to_string(i % 97), Signature() + " Title " + std::to_string(i),
                     "Album " + std::to_string(i / 12), static_cast<std::uint32_t>(i % 12));
    song->SetFilename("/music/a" + std::to_string(i % 97) + "/b" + std::to_string(i / 12) + "/t" +
                      std::to_string(i) + ".wav");
    song->SetGenreString(i % 5 == 0 ? "" : "Genre " + std::to_string(i % 7));
    song->SetComment(std::string(commentSize, 'c'));
    return song;
}

TlistFile ListFile(int songs, std::size_t longCommentAt = ~std::size_t{0})
{
    TaudioTagList list;
    list.SetOwnsObjects(true);
    list.SetTitle("Library");
    TstreamWriter header;
    list.SaveToStream(header);
    TlistFile file;
    std::size_t at = header.Size();
    for (int i = 0; i < songs; ++i) {
        auto song = NumberedSong(i, static_cast<std::size_t>(i) == longCommentAt ? 100000 : 0);
        TstreamWriter record;
        WriteAudioTagComponent(record, *song);
        file.records.push_back(at);
        at += record.Size();
        list.Add(song.release());
    }
    TstreamWriter whole;
    list.SaveToStream(whole);
    file.bytes = whole.Bytes();
    return file;
}

// What a song read holds, for comparing it with the one written.
std::string Values(const TaudioTag& song)
{
    return song.Filename() + "|" + song.Title() + "|" + song.Artist() + "|" + song.Album() + "|" +
           song.GenreString() + "|" + std::to_string(song.TrackNo()) + "|" +
           std::to_string(song.Comment().size());
}

// The list holds the first `count` songs written, in order.
void ExpectFirstSongs(const TaudioTagList& list, int count, std::size_t longCommentAt = ~std::size_t{0})
{
    ASSERT_EQ(list.Count(), count);
    for (int i = 0; i < count; ++i) {
        const auto song = NumberedSong(i, static_cast<std::size_t>(i) == longCommentAt ? 100000 : 0);
        ASSERT_EQ(Values(*list.GetItem(i)), Values(*song)) << i;
    }
}

bool Load(TaudioTagList& list, const std::string& bytes)
{
    list.Clear();
    TstreamReader stream(bytes);
    return list.LoadFromStream(stream, {});
}

} // namespace

TEST(SongRecordReader, ALargeListReadsWholeAndLeavesTheStreamAfterIt)
{
    const TlistFile file = ListFile(kSongs);
    TaudioTagList list;
    list.SetOwnsObjects(true);
    ASSERT_TRUE(Load(list, file.bytes));
    ExpectFirstSongs(list, kSongs);

    // From a file, read on in chunks as it is read.
    const TempDir dir;
    const std::string path = dir.Path() + "/jukebox.dat";
    std::ofstream(path, std::ios::binary) << file.bytes;
    ASSERT_TRUE(list.LoadFromFile(path, false));
    ExpectFirstSongs(list, kSongs);

    // A record longer than what a chunk holds of the next: the rest is read on the caller's thread.
    const TlistFile longRecord = ListFile(kSongs, 9000);
    ASSERT_TRUE(Load(list, longRecord.bytes));
    ExpectFirstSongs(list, kSongs, 9000);

    // A list that claims fewer songs than follow it ends where its last song does: what follows is read
    // from there, here the next record, or another list.
    std::string claimed = file.bytes;
    const std::size_t countAt = file.records[0] - 4;
    constexpr int kClaimed = 17001;
    for (int i = 0; i < 4; ++i)
        claimed[countAt + static_cast<std::size_t>(i)] = static_cast<char>((kClaimed >> (8 * i)) & 0xFF);
    TstreamReader stream(claimed);
    list.Clear();
    ASSERT_TRUE(list.LoadFromStream(stream, {}));
    ExpectFirstSongs(list, kClaimed);
    EXPECT_EQ(stream.Position(), file.records[kClaimed]);
    EXPECT_EQ(Values(*ReadAudioTagComponent(stream)), Values(*NumberedSong(kClaimed)));

    TaudioTagList small;
    small.SetOwnsObjects(true);
    small.SetTitle("Small");
    small.Add(NumberedSong(7).release());
    TstreamWriter smallBytes;
    small.SaveToStream(smallBytes);
    const std::string two = claimed.substr(0, file.records[kClaimed]) + smallBytes.Bytes();
    TstreamReader twoStream(two);
    list.Clear();
    ASSERT_TRUE(list.LoadFromStream(twoStream, {}));
    ExpectFirstSongs(list, kClaimed);
    TaudioTagList next;
    next.SetOwnsObjects(true);
    ASSERT_TRUE(next.LoadFromStream(twoStream, {}));
    EXPECT_EQ(next.Title(), "Small");
    ASSERT_EQ(next.Count(), 1);
    EXPECT_EQ(Values(*next.GetItem(0)), Values(*NumberedSong(7)));

    // Every song's comment holds a whole record of its own: a chunk that starts before one reads it as a
    // song, which does not join the chunk before and is never given.
    TaudioTagList embedding;
    embedding.SetOwnsObjects(true);
    for (int i = 0; i < kSongs; ++i) {
        auto song = NumberedSong(i);
        TstreamWriter inner;
        WriteAudioTagComponent(inner, *NumberedSong(kSongs + i));
        song->SetComment(inner.Bytes());
        embedding.Add(song.release());
    }
    TstreamWriter embedded;
    embedding.SaveToStream(embedded);
    ASSERT_TRUE(Load(list, embedded.Bytes()));
    ASSERT_EQ(list.Count(), kSongs);
    for (int i = 0; i < kSongs; ++i)
        ASSERT_EQ(list.GetItem(i)->Filename(), NumberedSong(i)->Filename()) << i;
}

// A damaged record ends the load where a read on one thread ends it: false, with every song before it.
TEST(SongRecordReader, ADamagedRecordIsMetWhereItLies)
{
    const TlistFile file = ListFile(kSongs);
    for (const int damaged : {0, 1, 6000, 15000, kSongs - 1}) {
        std::string bytes = file.bytes;
        const std::size_t property = bytes.find("Artist", file.records[static_cast<std::size_t>(damaged)]);
        bytes.replace(property, 6, "Artixt");
        TaudioTagList list;
        list.SetOwnsObjects(true);
        EXPECT_FALSE(Load(list, bytes)) << damaged;
        ExpectFirstSongs(list, damaged);
    }
    // Cut short inside a record, and between two.
    for (const int cut : {8000, 16001}) {
        TaudioTagList list;
        list.SetOwnsObjects(true);
        EXPECT_FALSE(Load(list, file.bytes.substr(0, file.records[static_cast<std::size_t>(cut)] + 40)));
        ExpectFirstSongs(list, cut);
        EXPECT_FALSE(Load(list, file.bytes.substr(0, file.records[static_cast<std::size_t>(cut)])));
        ExpectFirstSongs(list, cut);
    }
}
