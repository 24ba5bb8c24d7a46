/*
 * Checks the song search index against the searches it must agree with: for each text, the rows
 * the index finds by title or by artist, read back as line text and song, have to equal what a
 * sorted string list that ignores duplicates collects from the library's own SearchTitle or artist
 * Search. Found and Listed turn both sides into the same list of pairs, so one EXPECT_EQ compares
 * them. A second test follows the index through library changes, counting notices with Follower
 * and checking that the index returned by SongSearch after each change sees the new songs.
 */
#include "core/jukebox/songsearchindex.h"

#include "core/groupings/audiotagartistlist.h"
#include "core/songs/audiotaglist.h"
#include "support/generatedlibrary.h"
#include "support/testsongs.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Tby = TsongSearchIndex::Tby;
using Tlines = std::vector<std::pair<std::string, const TaudioTag*>>;

Tlines Found(const TsongSearchIndex& index, Tby by, const std::string& text)
{
    // If Find appended to rows instead of filling it, the stale 7 would be read back as an extra
    // line and every comparison with Listed would fail.
    std::vector<std::uint32_t> rows{7}; // replaced
    index.Find(by, text, rows);
    Tlines lines;
    for (const std::uint32_t row : rows)
        lines.emplace_back(index.Lines(by).Line(row), index.Lines(by).Song(row));
    return lines;
}

// What the window listed when it filled a sorted list without duplicates for every keystroke.
Tlines Listed(const TcustomJukeboxList& library, Tby by, const std::string& text)
{
    TStringList<TaudioTag> list;
    list.SetSorted(true);
    // With dupIgnore a text already in the list is not added again, so a second song with the same
    // line appears only once; the index must return one row for it too.
    list.SetDuplicates(TDuplicates::dupIgnore);
    if (by == Tby::Title)
        library.GlobalList().SearchTitle(text, list);
    else
        library.Artists().Search(text, list);
    Tlines lines;
    for (const auto& item : list)
        lines.emplace_back(item.text, item.object);
    return lines;
}

// Records how often the index it follows announces that it is going, so the second test can check
// that one notice comes per change and none after Unfollow.
struct Follower : TsongSearchIndex::Tfollower
{
    void SearchIndexGoing() override { ++told; }
    int told = 0;
};

} // namespace

TEST(SongSearchIndex, FindsTheLinesASortedListWithoutRepeatsFinds)
{
    TgeneratedLibrary library(TlibraryShape{.Songs = 3000, .Artists = 60, .Albums = 150});
    // A second file of a song, the same line in other capitals, folded letters beyond ASCII.
    TaudioTagList& global = library.GlobalList();
    // The four songs are added between BeginUpdate and EndUpdate, so the index built afterwards
    // sees them all at once.
    global.BeginUpdate();
    const TaudioTag* known = global.GetItem(10);
    // Same artist and title as the song at row 10: two songs now share one line.
    global.Add(Song(known->Artist(), known->Title()).release());
    // The same line again, differing only in capitals.
    global.Add(Song(platform::LowerCase(known->Artist()), platform::UpperCase(known->Title())).release());
    global.Add(Song("Zoé", "Été Indien").release());
    global.Add(Song("ZOÉ", "ÉTÉ INDIEN").release());
    global.EndUpdate();

    const TsongSearchIndex& index = library.SongSearch();
    for (const Tby by : {Tby::Title, Tby::Artist}) {
        // For each text and both searches, the index has to give exactly the pairs the list gives,
        // in the same order; the streamed Tby and text name the failing case.
        for (const std::string text : {" ", "a", "KA", "été", "quiz", "ber", "zzz"})
            EXPECT_EQ(Found(index, by, text), Listed(library, by, text))
                << static_cast<int>(by) << " " << text;
        // An empty text is checked on its own: the index must return no rows for it.
        EXPECT_TRUE(Found(index, by, "").empty());
    }
    EXPECT_EQ(Found(index, Tby::Title, "indien").size(), 1u);
    EXPECT_EQ(Found(index, Tby::Artist, "ZOÉ").size(), 1u);
    EXPECT_GT(Found(index, Tby::Title, " ").size(), 2000u);
    EXPECT_FALSE(Found(index, Tby::Artist, "ber").empty());
}

TEST(SongSearchIndex, TheLibraryLetsItGoBeforeSongsOrGroupingsChange)
{
    const TlibraryShape shape{.Songs = 200};
    TgeneratedLibrary library(shape);
    Follower follower;
    // Follow registers on the index object that SongSearch returns now; the search just after
    // shows that this index has no Nightingale yet.
    library.SongSearch().Follow(&follower);
    ASSERT_TRUE(Found(library.SongSearch(), Tby::Title, "Nightingale").empty());

    // A song added: the index made before goes, the next one finds it.
    library.GlobalList().Add(Song("Ann", "Nightingale").release());
    // The addition told the follower once, and the index built after it finds the song by title
    // and by artist.
    EXPECT_EQ(follower.told, 1);
    EXPECT_EQ(Found(library.SongSearch(), Tby::Title, "nightingale").size(), 1u);
    EXPECT_EQ(Found(library.SongSearch(), Tby::Artist, "ann").size(), 1u);

    // The groupings rebuilt alone, and the songs replaced.
    library.SongSearch().Follow(&follower);
    library.RebuildGroupings();
    EXPECT_EQ(follower.told, 2);
    library.SongSearch().Follow(&follower);
    // Unfollowed before Generate, so the count must stay at 2 while the regenerated library, which
    // has no Nightingale, replaces the songs.
    library.SongSearch().Unfollow(&follower);
    library.Generate(shape, 2);
    EXPECT_EQ(follower.told, 2) << "no longer following";
    EXPECT_TRUE(Found(library.SongSearch(), Tby::Title, "nightingale").empty());
}
