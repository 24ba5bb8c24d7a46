/*
 * Checks the tag-list filters and the rule set that chains them. Each test fills an owning song
 * list from plain facts, runs FilterByYear, FilterByGenre, FilterByArtist or FilterByPath into a
 * destination list, or runs TtagListRules::Apply, and compares the surviving titles in order. The
 * later tests save the rules into an in-memory ini section and load them back. Damaged values are
 * loaded too, which pins the key order, the defaults and the year range checks.
 */
#include "core/groupings/taglistrules.h"
#include "support/listtitles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The five tag fields a test needs for one song. Fill copies each field into a fresh TaudioTag. An
// empty date reads as year zero and an empty genre matches no genre entry, as the tests below
// show.
struct SongFacts
{
    std::string artist;
    std::string title;
    std::string date;
    std::string genre;
    std::string file;
};

// An owning list of songs made from the facts.
void Fill(TaudioTagList& list, const std::vector<SongFacts>& facts)
{
    // The list is made owning before any song goes in, so every tag released into it below is
    // freed with the list.
    list.SetOwnsObjects(true);
    for (const SongFacts& f : facts) {
        auto s = std::make_unique<TaudioTag>();
        s->SetArtist(f.artist);
        s->SetTitle(f.title);
        s->SetDate(f.date);
        s->SetGenreString(f.genre);
        s->SetFilename(f.file);
        list.Add(s.release());
    }
}

using Strings = std::vector<std::string>;

// Adds each entry in the given order, so a test can state a filter's entries as one brace list.
void SetList(TStrings& list, const Strings& items)
{
    for (const std::string& s : items)
        list.Add(s);
}

// The key=value lines of one section, in file order.
Strings SectionLines(const TIniFile& ini, const std::string& section)
{
    // ReadSectionValues gives the section's key=value items in file order. Each item's text is
    // copied out, so a whole section compares with one EXPECT_EQ against a vector literal.
    TStrings values;
    ini.ReadSectionValues(section, values);
    Strings out;
    for (const auto& item : values)
        out.push_back(item.text);
    return out;
}

// An empty progress callback, passed by every call that does not watch progress.
const TtagListRulesProgress kNoProgress;

} // namespace

TEST(FilterByYear, RangeIsInclusiveAndTextThatIsNoNumberIsYearZero)
{
    TaudioTagList source;
    Fill(source, {{"", "none", "", "", ""},
                  {"", "iso", "1999-05-01", "", ""},
                  {"", "1989", "1989", "", ""},
                  {"", "1990", "1990", "", ""},
                  {"", "1999", " 1999", "", ""},
                  {"", "2000", "2000", "", ""},
                  {"", "negative", "-5", "", ""},
                  {"", "hex", "$7CF", "", ""}});
    TaudioTagList dest;
    // The last argument false replaces what dest held, so one dest serves all three calls. With
    // 1999 and 1990 as bounds, ' 1999' still counts despite its leading space, and '$7CF' is kept
    // as well. The ISO date '1999-05-01' is no number, so it reads as year zero and falls outside.
    FilterByYear(source, dest, false, kNoProgress, nullptr, false, 1999, 1990, false);
    EXPECT_EQ(SongTitles(dest), (Strings{"1990", "1999", "hex"}));

    // From 0 to 9999, the empty date and the ISO date come back as year zero, and only '-5' falls
    // outside.
    FilterByYear(source, dest, false, kNoProgress, nullptr, false, 9999, 0, false);
    EXPECT_EQ(SongTitles(dest), (Strings{"none", "iso", "1989", "1990", "1999", "2000", "hex"}));
    // Inverted, a negative year is the only one outside 0-9999.
    FilterByYear(source, dest, false, kNoProgress, nullptr, true, 9999, 0, false);
    EXPECT_EQ(SongTitles(dest), (Strings{"negative"}));
}

TEST(FilterByGenre, GenreTextMatchesIgnoringCaseAndInvertKeepsTheRest)
{
    TaudioTagList source;
    Fill(source, {{"", "rock", "", "rock", ""},
                  {"", "ROCK", "", "ROCK", ""},
                  {"", "jazz", "", "Jazz", ""},
                  {"", "none", "", "", ""},
                  {"", "electro", "", "ÉLECTRO", ""}});
    TStrings genres;
    SetList(genres, {"Rock", "électro"});
    TaudioTagList dest;
    // Matching folds letter case beyond ASCII: the entry 'électro' takes the genre 'ÉLECTRO', and
    // 'Rock' takes both 'rock' and 'ROCK'.
    FilterByGenre(source, dest, false, kNoProgress, nullptr, false, genres, false);
    EXPECT_EQ(SongTitles(dest), (Strings{"rock", "ROCK", "electro"}));
    // Inverted keeps exactly the songs the plain call dropped, and the song with an empty genre is
    // among them.
    FilterByGenre(source, dest, false, kNoProgress, nullptr, true, genres, false);
    EXPECT_EQ(SongTitles(dest), (Strings{"jazz", "none"}));

    // The genre number plays no part.
    source.GetItem(2)->SetGenreID(17);
    TStrings numbers;
    SetList(numbers, {"17"});
    // The 'jazz' song, whose genre text is 'Jazz', does not match the entry '17' despite now
    // carrying genre number 17.
    FilterByGenre(source, dest, false, kNoProgress, nullptr, false, numbers, false);
    EXPECT_EQ(dest.Count(), 0);
}

TEST(FilterByArtist, ArtistMatchesIgnoringCase)
{
    TaudioTagList source;
    Fill(source, {{"abba", "a", "", "", ""}, {"ABBA", "b", "", "", ""}, {"Queen", "c", "", "", ""}});
    TStrings artists;
    SetList(artists, {"Abba"});
    TaudioTagList dest;
    // 'Abba' takes both 'abba' and 'ABBA', and the inverted call leaves only 'Queen'.
    FilterByArtist(source, dest, false, kNoProgress, nullptr, false, artists, false);
    EXPECT_EQ(SongTitles(dest), (Strings{"a", "b"}));
    FilterByArtist(source, dest, false, kNoProgress, nullptr, true, artists, false);
    EXPECT_EQ(SongTitles(dest), (Strings{"c"}));
}

TEST(FilterByPath, PlainTextPrefixIgnoringCase)
{
    TaudioTagList source;
    Fill(source, {{"", "inside", "", "", "/music/a.mp3"},
                  {"", "sibling", "", "", "/music2/a.mp3"},
                  {"", "upper", "", "", "/MUSIC/b.mp3"},
                  {"", "short", "", "", "/mus"},
                  {"", "deep", "", "", "/data/x/y/z.mp3"},
                  {"", "near", "", "", "/data/x/w.mp3"},
                  {"", "other", "", "", "/other/a.mp3"},
                  {"", "accent", "", "", "/Élan/a.mp3"},
                  {"", "into the name", "", "", "/data/x/yzz.mp3"},
                  {"", "accent into the name", "", "", "/élan2/Bé.mp3"},
                  {"", "accent beside", "", "", "/élan2/c.mp3"}});
    TStrings paths;
    // Overlapping prefixes: the longer one must not hide the shorter one, nor the reverse. A prefix may end
    // inside a song's own name, past its folder.
    SetList(paths, {"/music", "/data/x/y", "/data/x/yz", "/élan/", "/ÉLAN2/b"});
    TaudioTagList dest;
    // The match is a plain string prefix, not a folder test. '/music' takes '/music2/a.mp3', while
    // '/mus' is shorter than every entry and stays out. '/data/x/y' takes both '/data/x/y/z.mp3'
    // and '/data/x/yzz.mp3'. '/ÉLAN2/b' takes '/élan2/Bé.mp3' but not '/élan2/c.mp3'.
    FilterByPath(source, dest, false, kNoProgress, nullptr, false, paths, false);
    EXPECT_EQ(SongTitles(dest), (Strings{"inside", "sibling", "upper", "deep", "accent", "into the name",
                                         "accent into the name"}));
    // The inverted call returns exactly the four songs that no entry is a prefix of, in source
    // order.
    FilterByPath(source, dest, false, kNoProgress, nullptr, true, paths, false);
    EXPECT_EQ(SongTitles(dest), (Strings{"short", "near", "other", "accent beside"}));

    TStrings none;
    // With no entries at all, no song is kept.
    FilterByPath(source, dest, false, kNoProgress, nullptr, false, none, false);
    EXPECT_EQ(dest.Count(), 0);
    // An empty entry is the prefix of every name.
    TStrings empty;
    empty.Add("");
    FilterByPath(source, dest, false, kNoProgress, nullptr, false, empty, false);
    EXPECT_EQ(dest.Count(), source.Count());
}

TEST(Filters, AppendCopiesProgressAndOneChange)
{
    TaudioTagList source;
    Fill(source, {{"A", "one", "", "", ""}, {"B", "two", "", "", ""}, {"A", "three", "", "", ""}});
    TStrings artists;
    SetList(artists, {"a"});

    // dest starts with a copy of 'two', so the append can be seen to go after it.
    TaudioTagList dest;
    dest.SetOwnsObjects(true);
    dest.AddCopy(source.GetItem(1));
    int changes = 0;
    // Counts notifications: the filter adds two songs but raises OnChange only once.
    dest.OnChange = [&](TaudioTagList*) { ++changes; };
    std::vector<std::uint32_t> indexes;
    std::vector<std::uint32_t> counts;
    TtagListRules rules;
    TtagListRules* seen = nullptr;
    const TtagListRulesProgress progress = [&](TtagListRules* sender, std::uint32_t index,
                                               std::uint32_t count, TaudioTag* tag) {
        seen = sender;
        indexes.push_back(index);
        counts.push_back(count);
        EXPECT_EQ(tag, source.GetItem(static_cast<int>(index)));
    };
    // The third argument true makes the matches copies, and &rules is handed as sender to every
    // progress call. The final true appends. Progress runs for every source song, matched or not,
    // so indexes 0 to 2 all appear although 'two' is dropped.
    FilterByArtist(source, dest, true, progress, &rules, false, artists, true);
    EXPECT_EQ(SongTitles(dest), (Strings{"two", "one", "three"}));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(seen, &rules);
    EXPECT_EQ(indexes, (std::vector<std::uint32_t>{0, 1, 2}));
    // The count is the number of songs minus one.
    EXPECT_EQ(counts, (std::vector<std::uint32_t>{2, 2, 2}));
    // Copies, not the source's songs.
    EXPECT_NE(dest.GetItem(1), source.GetItem(0));
    // The copy keeps the tag fields of source song 0.
    EXPECT_EQ(dest.GetItem(1)->Artist(), "A");

    // Filtering a non-owning list into itself with append ends and doubles the matches.
    TaudioTagList view;
    // A non-owning view of the same three song objects, so appending to it repeats pointers while
    // no list owns them twice.
    view.CopyFrom(source, false, false);
    // Only the three songs present when filtering began are examined. The appended 'one' and
    // 'three' are not matched again, so the list ends at five.
    FilterByArtist(view, view, false, kNoProgress, nullptr, false, artists, true);
    EXPECT_EQ(SongTitles(view), (Strings{"one", "two", "three", "one", "three"}));
}

TEST(TagListRules, ApplyWithoutRulesGivesEverySongAsTheSameObjects)
{
    TaudioTagList source;
    Fill(source, {{"A", "one", "", "", ""}, {"B", "two", "", "", ""}});
    TtagListRules rules;
    EXPECT_FALSE(rules.HasRules());
    TaudioTagList dest;
    // With no rules and the copy flag false, dest receives the source's own pointers.
    rules.Apply(source, dest, false);
    ASSERT_EQ(dest.Count(), 2);
    EXPECT_EQ(dest.GetItem(0), source.GetItem(0));
    EXPECT_EQ(dest.GetItem(1), source.GetItem(1));

    TaudioTagList copies;
    copies.SetOwnsObjects(true);
    // With the flag true, dest gets new tag objects holding the same fields, so it must own them.
    rules.Apply(source, copies, true);
    ASSERT_EQ(copies.Count(), 2);
    EXPECT_NE(copies.GetItem(0), source.GetItem(0));
    EXPECT_EQ(copies.GetItem(0)->Title(), "one");
}

TEST(TagListRules, ApplyRunsTheRulesInTurnOverTheSurvivors)
{
    TaudioTagList source;
    Fill(source, {{"Abba", "kept", "1975", "Pop", "/m/abba/1.mp3"},
                  {"Abba", "old", "1960", "Pop", "/m/abba/2.mp3"},
                  {"Queen", "artist", "1975", "pop", "/m/queen/1.mp3"},
                  {"Abba", "genre", "1975", "Rock", "/m/abba/3.mp3"},
                  {"Abba", "folder", "1975", "Pop", "/n/abba/4.mp3"}});
    TtagListRules rules;
    // The folder rule is ignored unless PathsAllowed is on, as a later test shows.
    rules.SetPathsAllowed(true);
    rules.SetUseGenres(true);
    // The entry is upper case and still takes both 'Pop' and 'pop'.
    rules.Genres().Add("POP");
    rules.SetUseYear(true);
    rules.SetFromYear(1970);
    rules.SetToYear(1979);
    rules.SetUseArtists(true);
    rules.Artists().Add("abba");
    rules.SetUsePaths(true);
    rules.Paths().Add("/m/");
    EXPECT_TRUE(rules.HasRules());

    std::vector<std::string> events;
    // Each event is logged as one string, so the order of start, progress and finish is checked in
    // one comparison.
    rules.OnListProcessStart = [&](TtagListRules*, const std::string& text) { events.push_back(text); };
    rules.OnListProcess = [&](TtagListRules* sender, std::uint32_t index, std::uint32_t count, TaudioTag*) {
        EXPECT_EQ(sender, &rules);
        events.push_back(std::to_string(index) + "/" + std::to_string(count));
    };
    rules.OnListProcessFinished = [&](TtagListRules*) { events.push_back("done"); };

    TaudioTagList dest;
    // dest holds a stray song beforehand. Apply replaces it, and OnChange fires once for the whole
    // run.
    dest.Add(source.GetItem(4));
    int changes = 0;
    dest.OnChange = [&](TaudioTagList*) { ++changes; };
    rules.Apply(source, dest, false);
    // Worked through: Pop drops 'genre' (Rock), then 1970 to 1979 drops 'old' (1960), then abba
    // drops 'artist' (Queen), then '/m/' drops 'folder' (/n/), leaving 'kept'.
    EXPECT_EQ(SongTitles(dest), (Strings{"kept"}));
    EXPECT_EQ(changes, 1);
    // Genre sees 5 songs, year the 4 left, artist 3, folder 2.
    EXPECT_EQ(events, (Strings{"Applying Rules", "0/4", "1/4", "2/4", "3/4", "4/4", "0/3", "1/3", "2/3",
                               "3/3", "0/2", "1/2", "2/2", "0/1", "1/1", "done"}));

    // Every rule inverted: no song is outside all four.
    rules.SetNotGenres(true);
    rules.SetNotYear(true);
    rules.SetNotArtist(true);
    rules.SetNotPaths(true);
    // Inversion still runs the rules in turn. Not-Pop keeps only 'genre', whose 1975 lies inside
    // 1970 to 1979, so the inverted year rule drops it and nothing is left.
    rules.Apply(source, dest, false);
    EXPECT_EQ(dest.Count(), 0);
}

TEST(TagListRules, YearRuleKeepsSongsWithoutYearOnlyWhenNotInverted)
{
    TaudioTagList source;
    Fill(source, {{"", "a", "", "", ""}, {"", "b", "", "", ""}});
    TtagListRules rules;
    rules.SetUseYear(true);
    // FromYear stays at its default of 0, so the range is 0 to 9999. The two songs without a date
    // read as year zero and fall inside it.
    rules.SetToYear(9999);
    TaudioTagList dest;
    rules.Apply(source, dest, false);
    EXPECT_EQ(dest.Count(), 2);
    rules.SetNotYear(true);
    rules.Apply(source, dest, false);
    // Inverted, the same year-zero songs lie inside the range and are dropped.
    EXPECT_EQ(dest.Count(), 0);
}

TEST(TagListRules, FolderRuleNeedsPathsAllowed)
{
    TaudioTagList source;
    Fill(source, {{"", "in", "", "", "/m/a.mp3"}, {"", "out", "", "", "/n/a.mp3"}});
    TtagListRules rules;
    rules.SetUsePaths(true);
    rules.Paths().Add("/m");
    TaudioTagList dest;
    rules.Apply(source, dest, false);
    // UsePaths is on with an entry, but without PathsAllowed Apply lets every song through.
    EXPECT_EQ(SongTitles(dest), (Strings{"in", "out"}));
    rules.SetPathsAllowed(true);
    rules.Apply(source, dest, false);
    EXPECT_EQ(SongTitles(dest), (Strings{"in"}));
}

TEST(TagListRules, ListsAreSortedAndIgnoreDuplicates)
{
    TtagListRules rules;
    rules.Genres().Add("Rock");
    rules.Genres().Add("ROCK");
    rules.Genres().Add("Jazz");
    // 'ROCK' repeats 'Rock' ignoring case and is dropped, keeping the first spelling. The
    // remaining entries come back sorted.
    EXPECT_EQ(rules.Genres().CommaText(), "Jazz,Rock");
}

TEST(TagListRules, SettingsAreWrittenInTheirOrder)
{
    TtagListRules rules;
    rules.SetPathsAllowed(true);
    rules.Artists().Add("The Band");
    rules.Artists().Add("Abba");
    rules.SetUseArtists(true);
    rules.Genres().Add("Rock");
    rules.Paths().Add("/m/My Music/");
    rules.SetUsePaths(true);
    rules.SetUseYear(true);
    rules.SetFromYear(1990);
    rules.SetToYear(1999);
    rules.SetNotYear(true);
    rules.SetNotPaths(true);
    TIniFile ini("");
    // Keys come out in a fixed order, whatever order the setters ran in: each list before its Use
    // switch, then the year keys, then the four Not switches. 'The Band' is quoted because it
    // holds a space, and the artists come back sorted. Genres is written even with UseGenres off.
    rules.SaveSettings(ini, "Jukebox");
    EXPECT_EQ(SectionLines(ini, "Jukebox"),
              (Strings{"Artists=Abba,\"The Band\"", "UseArtists=1", "Genres=Rock", "UseGenres=0",
                       "Paths=\"/m/My Music/\"", "UsePaths=1", "UseYear=1", "FromYear=1990", "ToYear=1999",
                       "NotArtist=0", "NotGenres=0", "NotYear=1", "NotPaths=1"}));

    TtagListRules back;
    // Path keys are only read with PathsAllowed on, so it is set before loading.
    back.SetPathsAllowed(true);
    back.LoadSettings(ini, "Jukebox");
    EXPECT_EQ(back.Artists().CommaText(), "Abba,\"The Band\"");
    EXPECT_TRUE(back.UseArtists());
    EXPECT_EQ(back.Genres().CommaText(), "Rock");
    EXPECT_FALSE(back.UseGenres());
    EXPECT_EQ(back.Paths().CommaText(), "\"/m/My Music/\"");
    EXPECT_TRUE(back.UsePaths());
    EXPECT_TRUE(back.NotPaths());
    EXPECT_TRUE(back.UseYear());
    EXPECT_EQ(back.FromYear(), 1990u);
    EXPECT_EQ(back.ToYear(), 1999u);
    EXPECT_TRUE(back.NotYear());
    EXPECT_FALSE(back.NotArtist());
}

TEST(TagListRules, WithoutPathsAllowedFolderKeysAreLeftAloneButNotPathsIsWritten)
{
    TIniFile ini("");
    ini.LoadFromText("[PlaylistEditor]\r\nPaths=/m\r\nUsePaths=1\r\nNotPaths=1\r\n");
    TtagListRules rules;
    // With PathsAllowed off, Paths and UsePaths are not read, and NotPaths=1 is not taken either.
    rules.LoadSettings(ini, "PlaylistEditor");
    EXPECT_EQ(rules.Paths().Count(), 0);
    EXPECT_FALSE(rules.UsePaths());
    EXPECT_FALSE(rules.NotPaths());

    TIniFile out("");
    // On save, Paths and UsePaths are left out, yet NotPaths is still written, as 0. The year keys
    // show the defaults 0 and 9999.
    rules.SaveSettings(out, "PlaylistEditor");
    EXPECT_EQ(SectionLines(out, "PlaylistEditor"),
              (Strings{"Artists=", "UseArtists=0", "Genres=", "UseGenres=0", "UseYear=0", "FromYear=0",
                       "ToYear=9999", "NotArtist=0", "NotGenres=0", "NotYear=0", "NotPaths=0"}));
}

TEST(TagListRules, DamagedSettingsLoadWhatTheyCan)
{
    TIniFile ini("");
    ini.LoadFromText("[Jukebox]\r\n"
                     "Artists=\"Unclosed, quote\r\n"
                     "UseArtists=yes\r\n"
                     "garbage line\r\n"
                     "Genres=Rock,,\"Hip Hop\",Jazz\r\n"
                     "UseGenres=7\r\n"
                     "FromYear=nineteen\r\n"
                     "ToYear=-1\r\n"
                     "UseYear=1\r\n");
    TtagListRules rules;
    // Each key is read on its own, so one bad value does not stop the rest. The unclosed quote
    // still yields one artist, 'yes' reads as false, the garbage line is skipped and 7 reads as
    // true.
    rules.LoadSettings(ini, "Jukebox");
    EXPECT_EQ(rules.Artists().Count(), 1);
    EXPECT_FALSE(rules.UseArtists());
    // The empty entry between the two commas survives as a quoted empty string, sorted first.
    EXPECT_EQ(rules.Genres().CommaText(), "\"\",\"Hip Hop\",Jazz,Rock");
    EXPECT_TRUE(rules.UseGenres());
    EXPECT_EQ(rules.FromYear(), 0u);
    // A year out of range gives the default, and what is written back is in range.
    EXPECT_EQ(rules.ToYear(), 9999u);
    EXPECT_TRUE(rules.UseYear());
    TIniFile out("");
    rules.SaveSettings(out, "Jukebox");
    EXPECT_EQ(out.ReadString("Jukebox", "ToYear", ""), "9999");
    // 10000 is out of range for FromYear, so it falls back to 0 as -1 did for ToYear, while 1999
    // is taken.
    ini.WriteInteger("Jukebox", "FromYear", 10000);
    ini.WriteInteger("Jukebox", "ToYear", 1999);
    rules.LoadSettings(ini, "Jukebox");
    EXPECT_EQ(rules.FromYear(), 0u);
    EXPECT_EQ(rules.ToYear(), 1999u);

    // A missing section gives the defaults, ToYear 9999 among them.
    TtagListRules fresh;
    // UseGenres set beforehand is reset, so loading a missing section sets every field rather than
    // only the keys it finds.
    fresh.SetUseGenres(true);
    fresh.LoadSettings(TIniFile(""), "Nowhere");
    EXPECT_FALSE(fresh.UseGenres());
    EXPECT_EQ(fresh.ToYear(), 9999u);
}
