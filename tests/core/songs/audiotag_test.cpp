/*
 * Exercises the song record TaudioTag and the free functions around it with GoogleTest: setters,
 * cloning and copying from a plug-in record, the split of a file name into a shared folder text
 * and a leaf, display layouts, sort comparers, file-name masks, cover search, ID3v2 size reading,
 * embedded covers and the missing-file check. Each TEST builds its own songs, and the tests that
 * touch files work inside a TempDir. The comparer checks depend on the process-wide sort direction
 * set by SetTagSortOrder, so that test sets it back to ascending before it ends.
 */
#include "support/testpictures.h"
#include "support/testsongs.h"

#include "core/songs/audiotag.h"
#include "core/songs/coverfinder.h"
#include "core/songs/coverpicture.h"
#include "platform/datetime.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A plug-in record filled by hand, as a plug-in leaves it after a read.
const char* ArtistText(const char*)
{
    // Each helper fits a getter slot of the plug-in record (Artist, Title, Album, Date and
    // GenreString take one text argument, TagType none); the argument is ignored and a fixed text
    // comes back, so each copied field can be told apart.
    return "Plug Artist";
}
const char* TitleText(const char*)
{
    return "Plug Title";
}
const char* NullText(const char*)
{
    return nullptr;
}
const char* DateText(const char*)
{
    return "2001";
}
const char* GenreText(const char*)
{
    return "Jazz";
}
const char* TagTypeText()
{
    return "RIFF";
}

} // namespace

TEST(AudioTag, ChannelModeCloneAndPluginValues)
{
    TaudioTag s;
    // A fresh song has no channel count and reads "Unknown"; 1 and 2 give Mono and Stereo, and a
    // larger count such as 6 gives Multi.
    EXPECT_EQ(s.GetChannelMode(), "Unknown");
    s.SetChannels(1);
    EXPECT_EQ(s.ChannelMode(), "Mono");
    s.SetChannels(2);
    EXPECT_EQ(s.ChannelMode(), "Stereo");
    s.SetChannels(6);
    EXPECT_EQ(s.ChannelMode(), "Multi");
    // A fresh song's genre number is 0 and it has no artist.
    EXPECT_EQ(s.GenreID(), 0u);
    EXPECT_FALSE(s.HasArtist());

    s.SetFilename("/m/x.wav");
    s.SetArtist("A");
    s.SetTitle("T");
    s.SetAlbum("B");
    s.SetComment("C");
    s.SetTrackNo(3);
    s.SetDate("1990");
    s.SetGenreID(8);
    s.SetGenreString("Jazz");
    s.SetBitRate(128);
    s.SetDuration(61);
    s.SetSampleRate(22050);
    s.SetTagType("ID3v2");
    s.SetModDate(40000.25);
    s.SetMediaType(1);
    s.SetTag(9);
    // The checks below show Clone copies every text and number set above but not the media type or
    // Tag.
    const auto c = s.Clone();
    EXPECT_EQ(c->Filename(), "/m/x.wav");
    EXPECT_EQ(c->Artist(), "A");
    EXPECT_EQ(c->Title(), "T");
    EXPECT_EQ(c->Album(), "B");
    EXPECT_EQ(c->Comment(), "C");
    EXPECT_EQ(c->TrackNo(), 3u);
    EXPECT_EQ(c->Date(), "1990");
    EXPECT_EQ(c->GenreID(), 8u);
    EXPECT_EQ(c->GenreString(), "Jazz");
    EXPECT_EQ(c->BitRate(), 128u);
    EXPECT_EQ(c->Duration(), 61u);
    EXPECT_EQ(c->SampleRate(), 22050u);
    // 6 is the channel count left by the last SetChannels call above, not a separate setter.
    EXPECT_EQ(c->Channels(), 6u);
    EXPECT_EQ(c->TagType(), "ID3v2");
    EXPECT_EQ(c->ModDate(), 40000.25);
    EXPECT_EQ(c->MediaType(), 0u); // a clone is audio
    // Tag was 9 on the source and reads 0 on the clone, like the media type.
    EXPECT_EQ(c->Tag(), 0);

    TtaggerRecord r{};
    r.Artist = ArtistText;
    r.Title = TitleText;
    r.Album = NullText;  // a plug-in answering null gives empty text
    r.Comment = nullptr; // and so does a missing function
    r.Date = DateText;
    r.GenreString = GenreText;
    r.TagType = TagTypeText;
    r.TrackNo = 12;
    r.GenreID = 8;
    r.BitRate = 1411;
    r.Duration = 185;
    r.SampleRate = 44100;
    r.Channels = 2;
    r.MediaType = 1;
    // CopyTaggerValues overwrites the tag texts and numbers from the record; the last two checks
    // show it leaves the file name and modification date alone.
    CopyTaggerValues(r, s);
    EXPECT_EQ(s.Artist(), "Plug Artist");
    EXPECT_EQ(s.Title(), "Plug Title");
    EXPECT_EQ(s.Album(), "");
    EXPECT_EQ(s.Comment(), "");
    EXPECT_EQ(s.Date(), "2001");
    EXPECT_EQ(s.GenreString(), "Jazz");
    EXPECT_EQ(s.TagType(), "RIFF");
    EXPECT_EQ(s.TrackNo(), 12u);
    EXPECT_EQ(s.BitRate(), 1411u);
    EXPECT_EQ(s.Duration(), 185u);
    EXPECT_EQ(s.SampleRate(), 44100u);
    EXPECT_EQ(s.Channels(), 2u);
    EXPECT_EQ(s.MediaType(), 1u);
    EXPECT_EQ(s.Filename(), "/m/x.wav"); // untouched
    EXPECT_EQ(s.ModDate(), 40000.25);
}

TEST(AudioTag, FileNameSplitsAtItsLastSlashAndComposesToTheSameBytes)
{
    // Names without a folder, folders only, a leaf just below, at and past the one-byte length, bytes that
    // are no text.
    const std::vector<std::string> names = {"",
                                            "a.wav",
                                            "/",
                                            "/m/",
                                            "//x",
                                            "/m/a/b.wav",
                                            "/m/a b/c.wav",
                                            "/m/a.wav",
                                            "d:\\Music\\a.mp3",
                                            "/m/" + std::string(254, 'x'),
                                            "/m/" + std::string(255, 'y'),
                                            "/m/" + std::string(70000, 'z'),
                                            std::string("/m/n\0ul\xFF", 8)};
    // Every song is kept alive to the end so the order check below runs over all names, including
    // the one with a NUL and a 0xFF byte.
    std::vector<std::unique_ptr<TaudioTag>> songs;
    for (const std::string& name : names) {
        auto song = std::make_unique<TaudioTag>();
        song->SetFilename(name);
        // Expected split, worked for "/m/a/b.wav": rfind gives 4, the folder is "/m/a/" with its
        // slash and the leaf "b.wav"; "a.wav" has no slash, so its folder is empty, and "/" gives
        // folder "/" with an empty leaf.
        const std::size_t slash = name.rfind('/');
        const std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
        EXPECT_EQ(song->Filename(), name);
        EXPECT_EQ(song->FolderName(), folder);
        EXPECT_EQ(song->LeafName(), name.substr(folder.size()));
        // FilenameSize counts bytes, so the 70000-byte name and the name with an inner NUL report
        // their full lengths.
        EXPECT_EQ(song->FilenameSize(), name.size());
        // FilenameIs compares exactly: one byte more at either end, or one byte less, is a
        // different name.
        EXPECT_TRUE(song->FilenameIs(name));
        EXPECT_FALSE(song->FilenameIs(name + "x"));
        EXPECT_FALSE(song->FilenameIs("x" + name));
        if (!name.empty()) {
            EXPECT_FALSE(song->FilenameIs(name.substr(0, name.size() - 1)));
        }
        // A clone carries the whole name, not only one half of the split.
        EXPECT_EQ(song->Clone()->Filename(), name);
        songs.push_back(std::move(song));
    }
    // A song renamed from a view of its own name.
    TaudioTag& own = *songs[5];
    // songs[5] holds "/m/a/b.wav"; renaming it from its own LeafName or FolderName passes a
    // reference into the very text being replaced, so SetFilename has to take its argument before
    // the old text goes.
    own.SetFilename(own.LeafName());
    EXPECT_EQ(own.Filename(), "b.wav");
    own.SetFilename("/m/a/b.wav");
    own.SetFilename(own.FolderName());
    EXPECT_EQ(own.Filename(), "/m/a/");
    // Back to the first name so the order check below sees names[5] again.
    own.SetFilename(names[5]);

    // One folder, one shared copy; the order is that of the whole names, never folder first (a folder
    // that starts another one sorts by the bytes after it).
    const auto other = std::make_unique<TaudioTag>();
    other->SetFilename(std::string("/m/a/") + "other.wav");
    EXPECT_TRUE(other->SameFolder(own));
    // Equal addresses show that songs in one folder point at a single folder text rather than each
    // holding a copy.
    EXPECT_EQ(&other->FolderName(), &own.FolderName());
    // songs[7] is "/m/a.wav", whose folder "/m/" differs from "/m/a/".
    EXPECT_FALSE(other->SameFolder(*songs[7]));
    // These names tell the two possible orders apart: comparing folders first would put "/x/b.mp3"
    // (folder "/x/") before "/x/a/c.mp3" (folder "/x/a/"), because "/x/" is a prefix of "/x/a/",
    // but whole-name byte order puts "/x/a/c.mp3" first since 'a' < 'b'.
    for (const char* name : {"/x/b.mp3", "/x/a/c.mp3", "/x/a b/c", "/x/a/b", "/x/", "/x/0.mp3"}) {
        songs.push_back(std::make_unique<TaudioTag>());
        songs.back()->SetFilename(name);
    }
    for (const auto& a : songs)
        for (const auto& b : songs) {
            // CompareFilename answers exactly -1, 0 or 1, so the raw std::string::compare result
            // is folded to its sign before the check.
            const int bytes = a->Filename().compare(b->Filename());
            EXPECT_EQ(a->CompareFilename(*b), bytes < 0 ? -1 : (bytes > 0 ? 1 : 0))
                << a->Filename().substr(0, 20) << " / " << b->Filename().substr(0, 20);
        }
    // CompareJoined orders the first two texts joined against the last two joined: "" + "ab"
    // equals "a" + "b", "a" sorts before "ab", and "abc" after "a".
    EXPECT_EQ(CompareJoined("", "ab", "a", "b"), 0);
    EXPECT_EQ(CompareJoined("a", "", "a", "b"), -1);
    EXPECT_EQ(CompareJoined("ab", "c", "a", ""), 1);
}

// Leaves of every length around the sizes their blocks are kept in, renamed, copied and freed out of order:
// none may share its block with another's.
TEST(AudioTag, LeavesOfEveryLengthKeepTheirOwnBytes)
{
    // leaf(length, n) is length copies of a letter picked by n, so neighbouring songs differ in
    // length and in content.
    const auto leaf = [](std::size_t length, std::size_t n) {
        return std::string(length, char('a' + n % 26));
    };
    std::vector<std::unique_ptr<TaudioTag>> songs;
    for (std::size_t n = 0; n < 600; ++n) {
        songs.push_back(std::make_unique<TaudioTag>());
        // Leaf lengths run from 1 to 300 twice over, crossing every block size the name storage
        // may use.
        songs.back()->SetFilename("/m/" + leaf(n % 300 + 1, n));
    }
    // Every third song is freed first, so the names written later land in freed space.
    for (std::size_t n = 0; n < songs.size(); n += 3)
        songs[n].reset();
    // Each song with n % 3 == 1 is renamed, then cloned into the freed slot just before it.
    for (std::size_t n = 1; n < songs.size(); n += 3) {
        songs[n]->SetFilename("/m/" + leaf((n * 7) % 300 + 1, n + 1));
        songs[n - 1] = songs[n]->Clone();
    }
    for (std::size_t n = 0; n < songs.size(); ++n) {
        // Worked for n = 4: renamed is 4, giving length (4 * 7) % 300 + 1 = 29 of letter 'a' + 5 =
        // 'f'; slot 3 holds its clone, so renamed is 4 there too; slot 5 (n % 3 == 2) keeps its
        // first leaf of 6 'f's.
        const std::size_t renamed = n % 3 == 0 ? n + 1 : n; // a copy holds the name of the one after it
        const std::string expected =
            n % 3 == 2 ? leaf(n % 300 + 1, n) : leaf((renamed * 7) % 300 + 1, renamed + 1);
        ASSERT_EQ(songs[n]->LeafName(), expected) << n;
    }
}

TEST(AudioTag, DisplayLayouts)
{
    // Song(artist, title, album, track) comes from the test support; the layouts below pad the
    // track to three digits and show the duration as minutes:seconds, 75 giving 1:15.
    auto s = Song("A", "T", "Blue", 3);
    s->SetDuration(75);
    EXPECT_EQ(FormatTagText(*s, tdfArtistTitle), "A - T");
    EXPECT_EQ(FormatTagText(*s, tdfTitleArtist), "T - A");
    EXPECT_EQ(FormatTagText(*s, tdfArtistTitleDuration), "A - T [1:15]");
    EXPECT_EQ(FormatTagText(*s, tdfTitleArtistDuration), "T - A [1:15]");
    EXPECT_EQ(FormatTagText(*s, tdfTitleDuration), "T [1:15]");
    EXPECT_EQ(FormatTagText(*s, tdfTrackTitleDuration), "003 : T [1:15]");
    EXPECT_EQ(FormatTagText(*s, tdfTrackArtistTitleDuration), "003 : A - T [1:15]");
    EXPECT_EQ(FormatTagText(*s, tdfTrackArtistTitle), "003 : A - T");
    EXPECT_EQ(FormatTagText(*s, tdfTracktitle), "003 : T");
    EXPECT_EQ(FormatTagText(*s, tdfArtistTitleAlbumTrack), "A - T [Blue - Track 3]");
    // Values outside the named layouts fall back to the artist - title layout.
    EXPECT_EQ(FormatTagText(*s, static_cast<TtagDisplayFormat>(11)), "A - T");
    EXPECT_EQ(FormatTagText(*s, static_cast<TtagDisplayFormat>(200)), "A - T");
    // With track 0 the album layout drops the track part; with no album either it drops the
    // brackets too.
    s->SetTrackNo(0);
    EXPECT_EQ(FormatTagText(*s, tdfArtistTitleAlbumTrack), "A - T [Blue]");
    s->SetAlbum("");
    EXPECT_EQ(FormatTagText(*s, tdfArtistTitleAlbumTrack), "A - T");

    auto t = Song("B", "Song", "", 7);
    t->SetDuration(75);
    EXPECT_EQ(FormatTagText(*t, tdfTrackTitleDuration), "007 : Song [1:15]");
    t->SetDuration(3725);
    // Minutes do not roll over into hours: 3725 s is 62 min 5 s.
    EXPECT_EQ(FormatTagText(*t, tdfTitleDuration), "Song [62:05]");
    t->SetTrackNo(1234);
    // A track above 999 is shown whole, not cut to three digits.
    EXPECT_EQ(FormatTagText(*t, tdfTracktitle), "1234 : Song");
    // 5000000000 does not fit 32 bits; 5000000000 / 60 is 83333333 with 20 left over.
    EXPECT_EQ(SecondsToMSLong(5000000000ll), "83333333:20");
    EXPECT_EQ(SecondsToMSLong(59), "0:59");

    // The date in the time layout follows the default QLocale, so it is pinned to the C locale for
    // fixed month names and the earlier default is put back at the end.
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    t->SetFilename("/m/s.wav");
    t->SetModDate(platform::EncodeDateTime(2020, 3, 4, 5, 6, 7));
    EXPECT_EQ(FormatTagText(*t, tdfTimeArtistTitleFilename), "4 Mar 2020 05:06:07 : B - Song (/m/s.wav)");
    t->SetModDate(platform::EncodeDate(2020, 3, 4)); // midnight shows the date alone
    EXPECT_EQ(FormatTagText(*t, tdfTimeArtistTitleFilename), "4 Mar 2020 : B - Song (/m/s.wav)");
    QLocale::setDefault(before);
}

TEST(AudioTag, ComparersSignTieBreaksTwice)
{
    // a and b share artist and album only ignoring case, a and c share them exactly, and a and z
    // share only the title, so each comparer reaches a different tie-break.
    const auto a = Song("Band", "Alpha", "Blue", 2);
    const auto b = Song("band", "Beta", "blue", 1);
    const auto c = Song("Band", "Gamma", "Blue", 1);
    const auto z = Song("Zed", "Alpha", "Red", 1);

    SetTagSortOrder(tsoAscending);
    // TagSortSign reports the global direction as +1 or -1; the main key follows it, while the
    // tie-breaks noted below keep their own direction.
    EXPECT_EQ(TagSortSign(), 1);
    EXPECT_LT(CompareByTitle(a.get(), b.get()), 0);
    EXPECT_LT(CompareByArtist(a.get(), z.get()), 0);
    EXPECT_LT(CompareByArtist(a.get(), b.get()), 0); // same artist ignoring case: Title ascending
    EXPECT_LT(CompareByAlbum(b.get(), a.get()), 0);  // same album: track 1 before 2
    EXPECT_LT(CompareByAlbum(b.get(), c.get()), 0);  // same album and track: Beta before Gamma
    // Equal titles give 0 from the title comparer.
    EXPECT_EQ(CompareByTitle(a.get(), z.get()), 0);

    SetTagSortOrder(tsoDescending);
    EXPECT_EQ(TagSortSign(), -1);
    EXPECT_GT(CompareByTitle(a.get(), b.get()), 0);
    EXPECT_GT(CompareByArtist(a.get(), z.get()), 0);
    EXPECT_LT(CompareByArtist(a.get(), b.get()), 0); // tie-break still ascending
    EXPECT_GT(CompareByAlbum(a.get(), z.get()), 0);
    EXPECT_LT(CompareByAlbum(b.get(), a.get()), 0); // track ascending in both directions
    EXPECT_GT(CompareByAlbum(b.get(), c.get()), 0); // then Title in the list's direction
    SetTagSortOrder(tsoAscending);

    // Every numeric and text key, with the Title tie-break.
    TaudioTag x;
    TaudioTag y;
    // x and y differ only in title, so every other key compares equal and the Title tie-break
    // alone decides.
    x.SetTitle("A");
    y.SetTitle("B");
    for (const TaudioTagSortType t : {tstTrack, tstComment, tstGenre, tstYear, tstDuration, tstSampleRate,
                                      tstBitrate, tstChannels, tstTagType})
        EXPECT_LT(TagComparer(t)(&x, &y), 0) << int(t);
    x.SetDuration(10);
    x.SetSampleRate(10);
    x.SetBitRate(10);
    x.SetChannels(10);
    // 0xFFFFFFFF minus 0 does not fit an int, so subtracting track numbers would give the wrong
    // sign; x must still sort after y.
    x.SetTrackNo(0xFFFFFFFFu); // no overflow in the difference
    x.SetComment("z");
    x.SetGenreString("z");
    // Dates compare as text: "2000" after "1999".
    x.SetDate("2000");
    y.SetDate("1999");
    x.SetTagType("z");
    for (const TaudioTagSortType t : {tstTrack, tstComment, tstGenre, tstYear, tstDuration, tstSampleRate,
                                      tstBitrate, tstChannels, tstTagType})
        EXPECT_GT(TagComparer(t)(&x, &y), 0) << int(t);
}

TEST(AudioTag, FileNameMaskAndFolderRules)
{
    TaudioTag s;
    s.SetFilename("/music/Band/Album/Song - Singer - 07.wav");
    // The literal " - " separators of the mask cut the leaf "Song - Singer - 07" into title,
    // artist and track, "07" reading as 7; the two false flags keep the folders out of it.
    ApplyFileNameMask(s, "%t - %a - %n", false, false);
    EXPECT_EQ(s.Title(), "Song");
    EXPECT_EQ(s.Artist(), "Singer");
    EXPECT_EQ(s.TrackNo(), 7u);
    // 255 is the genre number left when no genre text matches the table.
    EXPECT_EQ(s.GenreID(), 255u); // no genre text: not in the table

    TaudioTag g;
    g.SetFilename("/x/Rock - Title.wav");
    g.SetTrackNo(4);
    ApplyFileNameMask(g, "%g - %t", false, false);
    EXPECT_EQ(g.GenreString(), "Rock");
    // 17 is Rock's number in the ID3v1 genre list; the track stays 4 because this mask has no %n.
    EXPECT_EQ(g.GenreID(), 17u);
    EXPECT_EQ(g.TrackNo(), 4u);

    // A track field that is no number ("ab") or is empty keeps the old track number, while the
    // title is still taken from the mask.
    for (const char* name : {"/x/ab - T.wav", "/x/ - T.wav"}) {
        TaudioTag t;
        t.SetFilename(name);
        t.SetTrackNo(4);
        t.SetTitle("Old");
        ApplyFileNameMask(t, "%n - %t", false, false);
        EXPECT_EQ(t.TrackNo(), 4u) << name;
        EXPECT_EQ(t.Title(), "T");
    }

    TaudioTag f;
    f.SetFilename("/music/Band/Album/Song.wav");
    f.SetArtist("Mask");
    // With both flags the parent folder "Album" becomes the album and the one above it, "Band",
    // the artist, replacing the artist set before.
    ApplyFileNameMask(f, "%t", true, true);
    EXPECT_EQ(f.Title(), "Song");
    EXPECT_EQ(f.Album(), "Album");
    EXPECT_EQ(f.Artist(), "Band");
    TaudioTag only;
    only.SetFilename("/music/Band/Album/Song.wav");
    // With only the artist flag the nearest folder goes to the artist and the album stays empty.
    ApplyFileNameMask(only, "%t", false, true);
    EXPECT_EQ(only.Artist(), "Album");
    EXPECT_EQ(only.Album(), "");
    TaudioTag root;
    root.SetFilename("/Song.wav");
    root.SetAlbum("Kept?");
    // A song at the root has no folders to take from, and its earlier album is cleared.
    ApplyFileNameMask(root, "%t", true, true);
    EXPECT_EQ(root.Album(), "");
    EXPECT_EQ(root.Artist(), "");
}

TEST(AudioTag, CoverFileSearchOrder)
{
    TempDir dir;
    const std::string covers = dir.Path() + "/covers";
    const std::string songDir = dir.Path() + "/songs";
    dir.Write("songs/a.wav", "x");
    auto s = Song("Art", "T", "Alb");
    s->SetFilename(songDir + "/a.wav");

    // No candidate file yet: the answer is an empty string.
    EXPECT_EQ(FindCoverFile(*s, covers), "");
    // Each file written below outranks the one found before it, so the sequence lays out the
    // search order from lowest to highest.
    dir.Write("songs/Folder.jpg", "x");
    EXPECT_EQ(FindCoverFile(*s, covers), songDir + "/Folder.jpg");
    auto noArtist = Song("", "T", "Alb");
    noArtist->SetFilename(songDir + "/a.wav");
    // Without an artist, the Folder.jpg beside the song is not returned.
    EXPECT_EQ(FindCoverFile(*noArtist, covers), "");

    dir.Write("songs/Art.bmp", "x");
    EXPECT_EQ(FindCoverFile(*s, covers), songDir + "/Art.bmp");
    dir.Write("covers/Alb.bmp", "x");
    EXPECT_EQ(FindCoverFile(*s, covers), covers + "/Alb.bmp");
    dir.Write("songs/Soundtrack - Alb.jpg", "x");
    EXPECT_EQ(FindCoverFile(*s, covers), songDir + "/Soundtrack - Alb.jpg");
    dir.Write("covers/(Alb) - (Art).bmp", "x");
    EXPECT_EQ(FindCoverFile(*s, covers), covers + "/(Alb) - (Art).bmp");
    // A .jpg outranks a .bmp of the same name.
    dir.Write("covers/(Alb) - (Art).jpg", "x");
    EXPECT_EQ(FindCoverFile(*s, covers), covers + "/(Alb) - (Art).jpg");
    // Names match ignoring case, as on the system the pictures come from.
    dir.Write("songs/art - alb.JPG", "x");
    EXPECT_EQ(FindCoverFile(*s, covers), songDir + "/art - alb.JPG");
    dir.Write("covers/Art - Alb.bmp", "x");
    // A trailing slash on the covers folder is not doubled in the returned path.
    EXPECT_EQ(FindCoverFile(*s, covers + "/"), covers + "/Art - Alb.bmp");
}

TEST(AudioTag, OneCoverFinderServesSongsOfManyFolders)
{
    TempDir dir;
    const std::string covers = dir.Path() + "/covers";
    dir.Write("covers/Art - One.jpg", "x");
    dir.Write("one/Folder.jpg", "x");
    dir.Write("two/Folder.bmp", "x");
    auto one = Song("Art", "T", "One");
    one->SetFilename(dir.Path() + "/one/1.wav");
    auto two = Song("Art", "T", "Two");
    two->SetFilename(dir.Path() + "/two/1.wav");
    auto three = Song("Art", "T", "Three");
    three->SetFilename(dir.Path() + "/three/1.wav");

    // One finder, given the covers folder once, serves songs from different folders.
    TcoverFinder finder(covers);
    EXPECT_EQ(finder.Find(*two), dir.Path() + "/two/Folder.bmp");
    // The covers-folder match "Art - One.jpg" outranks the Folder.jpg beside the song.
    EXPECT_EQ(finder.Find(*one), covers + "/Art - One.jpg");
    // No cover matches album Three, and its folder was never created.
    EXPECT_EQ(finder.Find(*three), "");
    // Each song's own folder is its own, whichever folder was asked about before.
    EXPECT_EQ(finder.Find(*two), dir.Path() + "/two/Folder.bmp");
    one->SetAlbum("Other");
    // With the album changed the covers file no longer matches, so the song's own Folder.jpg is
    // found.
    EXPECT_EQ(finder.Find(*one), dir.Path() + "/one/Folder.jpg");
}

TEST(AudioTag, Id3TagSize)
{
    // ID3v2 keeps the tag size in four bytes of seven bits each: (1 << 21) + (2 << 14) + (3 << 7)
    // + 4, plus 10 for the header.
    const unsigned char h[10] = {'I', 'D', '3', 3, 0, 0, 0x01, 0x02, 0x03, 0x04};
    EXPECT_EQ(GetID3v2TagSize(h), (1u << 21) + (2u << 14) + (3u << 7) + 4u + 10u);
    // Version 4 with flag 0x10 declares a footer, which adds another 10 bytes: (0x7F << 7) + 0x7F
    // = 16383, plus 20.
    const unsigned char footer[10] = {'I', 'D', '3', 4, 0, 0x10, 0, 0, 0x7F, 0x7F};
    EXPECT_EQ(GetID3v2TagSize(footer), 16383u + 20u);
}

TEST(AudioTag, EmbeddedCoverAndCoverPicture)
{
    TempDir dir;
    // MakeJpeg(width, height, colour) gives an 8 by 4 picture of colour 0xFF0000; the same bytes
    // are stored under three MIME texts.
    const std::string jpeg = MakeJpeg(8, 4, 0xFF0000);
    const std::string audio(4096, 'a');
    const std::string old = dir.Write("old.mp3", MakeId3WithPicture("image/jpg", jpeg, audio));
    const std::string standard = dir.Write("std.mp3", MakeId3WithPicture("image/jpeg", jpeg, audio));
    const std::string png = dir.Write("png.mp3", MakeId3WithPicture("image/png", jpeg, audio));
    const std::string noTag = dir.Write("plain.mp3", jpeg + audio);
    // A picture frame whose data starts like a JPEG but does not decode.
    const std::string broken =
        dir.Write("broken.mp3", MakeId3WithPicture("image/jpg", "\xFF\xD8garbage", audio));
    // A tag that claims to be larger than the file.
    const std::string shortFile =
        dir.Write("short.mp3", MakeId3WithPicture("image/jpg", jpeg, "").substr(0, 40));

    TcoverPicture pic;
    EXPECT_TRUE(LoadEmbeddedCover(old, pic));
    EXPECT_EQ(pic.Width(), 8);
    EXPECT_EQ(pic.Height(), 4);
    // JPEG is lossy, so the colour is checked with margins: the top byte near 0xFF and the next
    // one near 0.
    EXPECT_GT(pic.Pixel(3, 2) >> 16, 0xF0u);
    EXPECT_LT((pic.Pixel(3, 2) >> 8) & 0xFF, 0x10u);
    TcoverPicture second;
    EXPECT_TRUE(LoadEmbeddedCover(standard, second)); // the standard MIME text is read too
    EXPECT_EQ(second.Width(), 8);
    TcoverPicture none;
    // png.mp3 carries the JPEG bytes under an image/png type, and the load reports false.
    EXPECT_FALSE(LoadEmbeddedCover(png, none));
    EXPECT_FALSE(LoadEmbeddedCover(noTag, none));
    EXPECT_FALSE(LoadEmbeddedCover(broken, none));
    EXPECT_FALSE(LoadEmbeddedCover(shortFile, none));
    EXPECT_FALSE(LoadEmbeddedCover(dir.File("missing.mp3"), none));
    // None of the failed loads left a picture in the target.
    EXPECT_TRUE(none.Empty());

    // The cover picture: embedded first, else the file found beside the song.
    auto s = Song("Art", "T", "Alb");
    s->SetFilename(old);
    TcoverPicture cover;
    // When the embedded picture is used the answer is an empty string; only a picture read from a
    // file returns its path.
    EXPECT_EQ(GetCoverPicture(*s, dir.Path(), cover, true), "");
    EXPECT_EQ(cover.Width(), 8);
    // The false flag skips the embedded picture; with no Folder.jpg yet the answer is empty.
    EXPECT_EQ(GetCoverPicture(*s, dir.Path(), cover, false), "");
    EXPECT_TRUE(cover.Empty()); // nothing found: cleared

    const std::string file = dir.Write("Folder.jpg", MakeJpeg(3, 5, 0x0000FF));
    EXPECT_EQ(GetCoverPicture(*s, dir.Path(), cover, false), file);
    EXPECT_EQ(cover.Width(), 3);
    EXPECT_EQ(cover.Height(), 5);
    s->SetFilename(png);
    // png.mp3 yields no embedded picture, so even with the flag set the file beside it is used.
    EXPECT_EQ(GetCoverPicture(*s, dir.Path(), cover, true), file); // no embedded picture: the file
    dir.Write("Folder.jpg", "not a picture");
    // The path comes back even though the file cannot be decoded.
    EXPECT_EQ(GetCoverPicture(*s, dir.Path(), cover, false), file);
    EXPECT_TRUE(cover.Empty()); // unreadable file: cleared
}

// Only a song whose file is gone (or has a folder in its place) is missing: a name that cannot be looked at,
// a link in a circle or a folder on its way closed to the user, is not.
TEST(AudioTag, OnlyAFileThatIsGoneIsMissing)
{
    const TempDir dir;
    const std::string song = dir.Write("Music/One.wav", "x");
    // A link pointing to itself: looking it up fails with a loop, not with a missing entry.
    ASSERT_EQ(::symlink("Looped.wav", dir.File("Music/Looped.wav").c_str()), 0);
    EXPECT_TRUE(TagFileExists(song));
    EXPECT_TRUE(TagFileExists(dir.File("Music/Looped.wav")));
    EXPECT_FALSE(TagFileExists(dir.File("Music/Gone.wav")));
    // A path that runs through a file instead of a folder counts as missing.
    EXPECT_FALSE(TagFileExists(song + "/Below.wav"));
    EXPECT_FALSE(TagFileExists(dir.File("Music")));
    // Root ignores permission bits, so the closed-folder case runs only for other users, and the
    // folder is opened again afterwards so TempDir can remove it.
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(dir.File("Music").c_str(), 0), 0);
        // With its folder closed the file cannot be looked at, yet TagFileExists still answers
        // true.
        EXPECT_TRUE(TagFileExists(song));
        ::chmod(dir.File("Music").c_str(), 0700);
    }
}
