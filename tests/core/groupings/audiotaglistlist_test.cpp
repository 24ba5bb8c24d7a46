/*
 * Checks the set of song lists: that it saves and loads an "OALL" header of lists built from
 * "OATL" records and component-stream songs byte for byte, keeps lists in locale title order, and
 * finds them by title regardless of case. It also covers change notifications under nested update
 * counting, who frees added and self-made lists, totals, and the current list of the playlist
 * variant. The helpers at the top build the expected bytes by hand and pass a set through an
 * in-memory reader and writer. A derived set at the end exposes the protected adders for lists it
 * makes and a visit over one title, so tests can see the order in which lists are filed.
 */
#include "support/bytes.h"
#include "support/listtitles.h"

#include "core/groupings/audiotaglistlist.h"
#include "core/groupings/audiotagplaylistlist.h"
#include "support/tempdir.h"

#include "platform/textcompare.h"

#include <gtest/gtest.h>

namespace {

// Writes the value as four little-endian bytes of its bit pattern, so -5 becomes FB FF FF FF and 3
// becomes 03 00 00 00.
std::string Int32(std::int32_t v)
{
    // Converting to unsigned first keeps the shifts well defined for negative counts, and u >> 24
    // already fits in a byte, so it needs no mask.
    const auto u = static_cast<std::uint32_t>(v);
    return Raw({static_cast<int>(u & 0xFF), static_cast<int>((u >> 8) & 0xFF),
                static_cast<int>((u >> 16) & 0xFF), static_cast<int>(u >> 24)});
}

// The component stream of a song holding only a file name and a title (numbers are always written).
std::string SongBytes(const std::string& file, const std::string& title)
{
    // Each property name is preceded by a byte equal to its length (9 for TaudioTag, 8 for
    // Filename), and the file and title lengths are written as a single byte, so this helper only
    // fits values shorter than 256 bytes.
    return std::string("TPF0") + Raw({9}) + "TaudioTag" + Raw({0}) +                      //
           Raw({8}) + "Filename" + Raw({6, static_cast<int>(file.size())}) + file +       //
           Raw({5}) + "Title" + Raw({6, static_cast<int>(title.size())}) + title +        //
           Raw({7}) + "TrackNo" + Raw({2, 0}) + Raw({7}) + "GenreID" + Raw({2, 0}) +      //
           Raw({7}) + "BitRate" + Raw({2, 0}) + Raw({8}) + "Duration" + Raw({2, 0}) +     //
           Raw({10}) + "SampleRate" + Raw({2, 0}) + Raw({8}) + "Channels" + Raw({2, 0}) + //
           Raw({9}) + "MediaType" + Raw({2, 0}) + Raw({0, 0});
}

// A song-list record: magic, title, active flag, play mode, file name, count, songs.
std::string ListBytes(const std::string& title, int active, int mode, const std::string& file,
                      const std::vector<std::string>& songs)
{
    // The title and file name carry 4-byte length prefixes, while the active flag and the play
    // mode take one byte each, so the mode passed in must fit a byte.
    std::string out = "OATL" + Int32(static_cast<std::int32_t>(title.size())) + title + Raw({active, mode}) +
                      Int32(static_cast<std::int32_t>(file.size())) + file +
                      Int32(static_cast<std::int32_t>(songs.size()));
    for (const std::string& s : songs)
        out += s;
    return out;
}

// Alpha sets every field a list record has: it is active, uses two mode flags, has a file name and
// holds two songs.
const std::string kAlpha = ListBytes("Alpha", 1, lmRandom | lmLoop, "/p/a.m3u",
                                     {SongBytes("/m/a.wav", "One"), SongBytes("/m/b.wav", "Two")});
// A lowercase title with no file and no songs; it still sorts between Alpha and Gamma, which shows
// the ordering ignores case.
const std::string kBeta = ListBytes("beta", 0, lmResetOnActivate, "", {});
// One song, so the cut test below can tell a whole Gamma from a partly read one.
const std::string kGamma = ListBytes("Gamma", 0, lmLoop, "", {SongBytes("/m/c.wav", "Three")});
// Three lists, in title order.
const std::string kFile = "OALL" + Int32(3) + kAlpha + kBeta + kGamma;

// The list is heap-allocated and left for the caller or an owning set to free; AddCopy gets a
// temporary song, which is released at the end of each loop pass.
TaudioTagList* NewList(const std::string& title, std::initializer_list<const char*> songs = {})
{
    auto* list = new TaudioTagList;
    list->SetTitle(title);
    for (const char* s : songs) {
        auto song = std::make_unique<TaudioTag>();
        song->SetTitle(s);
        list->AddCopy(song.get());
    }
    return list;
}

// Returns the loader's own answer, so tests can check success apart from what was loaded.
bool Load(TaudioTagListList& set, const std::string& bytes)
{
    TstreamReader r(bytes);
    return set.LoadFromStream(r);
}

std::string Save(const TaudioTagListList& set)
{
    TstreamWriter w;
    set.SaveToStream(w);
    return w.Bytes();
}

using Strings = std::vector<std::string>;

} // namespace

// The lists are added as Gamma, beta, Alpha, yet the saved bytes must equal kFile, so the set
// itself orders them by title.
TEST(AudioTagListListFile, SavesThreeListsByteForByteAndReadsThemBack)
{
    // Built out of order: the file holds them by title.
    TaudioTagListList set;
    set.SetOwnsObjects(true);
    TaudioTagList* gamma = NewList("Gamma", {});
    auto three = std::make_unique<TaudioTag>();
    three->SetFilename("/m/c.wav");
    three->SetTitle("Three");
    gamma->AddCopy(three.get());
    set.Add(gamma);
    set.Add(NewList("beta"));
    TaudioTagList* alpha = NewList("Alpha");
    for (const auto& [file, title] : {std::pair{"/m/a.wav", "One"}, std::pair{"/m/b.wav", "Two"}}) {
        TaudioTag s;
        s.SetFilename(file);
        s.SetTitle(title);
        alpha->AddCopy(&s);
    }
    alpha->SetActive(true);
    alpha->SetPlayMode(lmRandom | lmLoop);
    alpha->SetFilename("/p/a.m3u");
    set.Add(alpha);
    // After the three adds the order is Alpha, beta, Gamma, so index 1 is beta.
    set.GetItem(1)->SetPlayMode(lmResetOnActivate);
    EXPECT_EQ(Save(set), kFile);

    TaudioTagListList back;
    back.SetOwnsObjects(true);
    ASSERT_TRUE(Load(back, kFile));
    EXPECT_EQ(ListTitles(back), (Strings{"Alpha", "beta", "Gamma"}));
    const TaudioTagList* a = back.GetItem(0);
    EXPECT_TRUE(a->Active());
    EXPECT_EQ(a->PlayMode(), lmRandom | lmLoop);
    EXPECT_EQ(a->Filename(), "/p/a.m3u");
    ASSERT_EQ(a->GetCount(), 2);
    EXPECT_EQ(a->GetItem(1)->Filename(), "/m/b.wav");
    EXPECT_EQ(a->GetItem(1)->Title(), "Two");
    EXPECT_FALSE(back.GetItem(1)->Active());
    EXPECT_EQ(back.GetItem(1)->PlayMode(), lmResetOnActivate);
    EXPECT_EQ(back.GetItem(2)->GetItem(0)->Title(), "Three");
    // Saving what was loaded gives the same bytes again, so nothing is lost or added in a round
    // trip.
    EXPECT_EQ(Save(back), kFile);

    // The same through files; saving replaces what was there.
    TempDir dir;
    // The old contents are longer than nothing, so reading back exactly kFile shows SaveToFile
    // replaces the file rather than writing over its start.
    const std::string file = dir.Write("playlists.dat", "old contents, much longer than nothing at all");
    back.SaveToFile(file);
    EXPECT_EQ(TempDir::Read(file), kFile);
    TaudioTagListList fromFile;
    fromFile.SetOwnsObjects(true);
    // The second argument false means the set is cleared before loading instead of appending.
    EXPECT_TRUE(fromFile.LoadFromFile(file, false));
    EXPECT_EQ(Save(fromFile), kFile);
    EXPECT_FALSE(fromFile.LoadFromFile(dir.File("missing.dat"), false));
    EXPECT_EQ(fromFile.GetCount(), 0); // not appending: cleared first
}

// The appended file holds one list titled ALPHA, which compares equal to Alpha when case is
// ignored.
TEST(AudioTagListListFile, AppendKeepsListsAndEqualTitlesStandSideBySide)
{
    TaudioTagListList set;
    set.SetOwnsObjects(true);
    ASSERT_TRUE(Load(set, kFile));
    TempDir dir;
    const std::string file = dir.Write("a.ctg", "OALL" + Int32(1) + ListBytes("ALPHA", 0, 0, "", {}));
    int changes = 0;
    set.OnChange = [&](TaudioTagListList*) { ++changes; };
    ASSERT_TRUE(set.LoadFromFile(file, true));
    // The whole appended load raises OnChange once, not once per list.
    EXPECT_EQ(changes, 1); // one notification for the whole load
    // ALPHA comes before Alpha because, among equal titles, the list filed later stands first.
    EXPECT_EQ(ListTitles(set), (Strings{"ALPHA", "Alpha", "beta", "Gamma"}));
    // The one filed last stands first among equal titles and is the one found.
    EXPECT_EQ(set.Find("alpha"), set.GetItem(0));
    EXPECT_EQ(set.Find("nothing"), nullptr);
}

TEST(AudioTagListListFile, DamagedFilesLoadWhatTheyCanAndAnswerFalse)
{
    // No ownership is set here; the loader frees the lists it makes itself, as the ownership test
    // below relies on.
    const auto loaded = [](const std::string& bytes, Strings titles) {
        TaudioTagListList set;
        const bool ok = Load(set, bytes);
        EXPECT_EQ(ListTitles(set), titles);
        return ok;
    };
    EXPECT_FALSE(loaded("OATL" + Int32(3) + kAlpha, {}));                        // wrong magic
    EXPECT_FALSE(loaded(kAlpha, {}));                                            // a song list, not a set
    EXPECT_TRUE(loaded("OALL" + Int32(0), {}));                                  // no lists: a good file
    EXPECT_FALSE(loaded("OALL" + Int32(-5) + kAlpha, {}));                       // negative count
    // The count promises five lists but only two records follow: both stay loaded and the answer
    // is false.
    EXPECT_FALSE(loaded("OALL" + Int32(5) + kAlpha + kBeta, {"Alpha", "beta"})); // fewer records than counted
    // The count is not taken on trust: Alpha still loads, and running out of records makes the
    // load fail.
    EXPECT_FALSE(loaded("OALL" + Int32(0x7FFFFFFF) + kAlpha, {"Alpha"}));        // absurd count
    EXPECT_FALSE(loaded("OALL" + Int32(2) + kAlpha + "OATX" + kBeta, {"Alpha"})); // damaged second record
    EXPECT_FALSE(loaded("", {}));
    EXPECT_FALSE(loaded("OAL", {}));
    // Bytes after the counted records are ignored, and the load still succeeds.
    EXPECT_TRUE(loaded("OALL" + Int32(1) + kAlpha + "trailing bytes", {"Alpha"}));

    // Cut anywhere: the whole lists before the cut stay, never a half-read one.
    for (std::size_t n = 0; n < kFile.size(); ++n) {
        TaudioTagListList set;
        // Switching both ownership flags from one cut length to the next sends partly read lists
        // down each freeing path.
        set.SetOwnsObjects(n % 2 == 0); // every ownership path frees what it made
        set.SetListsOwnObjects(n % 3 == 0);
        EXPECT_FALSE(Load(set, kFile.substr(0, n))) << n;
        // The header is 8 bytes (magic and count), so a cut before 8 + kAlpha.size() keeps no list
        // and a cut inside beta keeps one. For example, n = 8 + kAlpha.size() keeps exactly Alpha.
        // Since n < kFile.size(), Gamma never completes, so at most two remain.
        const std::size_t whole = n < 8 + kAlpha.size() ? 0 : n < 8 + kAlpha.size() + kBeta.size() ? 1 : 2;
        ASSERT_EQ(static_cast<std::size_t>(set.GetCount()), whole) << n;
        if (whole > 0) {
            // The first list kept has both of its songs, so no half-read list is ever filed.
            EXPECT_EQ(set.GetItem(0)->GetCount(), 2);
        }
    }
}

TEST(AudioTagListList, OrderFindAndRename)
{
    TaudioTagListList set;
    set.SetOwnsObjects(true);
    TaudioTagList* b = NewList("b", {"x"});
    TaudioTagList* a = NewList("A", {"y", "z"});
    TaudioTagList* c = NewList("c");
    set.Add(b);
    // The adds inside this update must still be ordered and findable by the time EndUpdate
    // returns.
    set.BeginUpdate();
    set.Add(c);
    set.Add(a);
    TaudioTagList* a2 = NewList("a");
    set.Add(a2);
    EXPECT_EQ(set.Find("A"), a2); // found inside the update too
    set.EndUpdate();
    // a2 ("a") comes before a ("A") because the newer of two equal titles is placed first.
    EXPECT_EQ(ListTitles(set), (Strings{"a", "A", "b", "c"}));
    EXPECT_EQ(set.IndexOf(a), 1);
    EXPECT_EQ(set.IndexOf(nullptr), -1);
    // Indexes outside 0..GetCount()-1 return null instead of failing.
    EXPECT_EQ(set.GetItem(4), nullptr);
    EXPECT_EQ(set.GetItem(-1), nullptr);
    // The song counts are 2 for A, 1 for b and 0 for c, giving 3.
    EXPECT_EQ(set.TotalSongs(), 3);

    // Renaming moves the list to its new place in the order, and Find follows the new title.
    set.Rename(a2, "d");
    EXPECT_EQ(ListTitles(set), (Strings{"A", "b", "c", "d"}));
    EXPECT_EQ(set.Find("a"), a);
    EXPECT_EQ(set.Find("D"), a2);
    TaudioTagList outsider;
    set.Rename(&outsider, "zz"); // not a member: only the title changes
    EXPECT_EQ(outsider.Title(), "zz");
    EXPECT_EQ(set.GetCount(), 4);

    // FindListOf maps a song pointer back to the member list that holds it.
    EXPECT_EQ(set.FindListOf(b->GetItem(0)), b);
    EXPECT_EQ(set.FindListOf(nullptr), nullptr);

    TStringList<TaudioTagList> names;
    names.Add("stale");
    // GetNames clears what the list held first, which is why the count is 4 and not 5 with "stale"
    // still in it.
    set.GetNames(names);
    ASSERT_EQ(names.Count(), 4);
    EXPECT_EQ(names[3], "d");
    EXPECT_EQ(names.Objects(3), a2);

    set.Remove(b);
    set.Delete(7); // ignored
    EXPECT_EQ(ListTitles(set), (Strings{"A", "c", "d"}));
    EXPECT_EQ(set.Find("B"), nullptr);
}

TEST(AudioTagListList, LargeSetsFindTheirListsWhileFillingAndOnceWhole)
{
    TaudioTagListList set;
    set.SetOwnsObjects(true);
    std::vector<TaudioTagList*> lists;
    set.BeginUpdate();
    for (int i = 0; i < 20; ++i) {
        lists.push_back(NewList("L" + std::to_string(i)));
        set.Add(lists.back());
        // Each lookup searches lowercase for a list added earlier in the same update. At i = 5 it
        // searches "l2" and must get lists[2].
        EXPECT_EQ(set.Find("l" + std::to_string(i / 2)), lists[static_cast<std::size_t>(i / 2)]);
    }
    set.EndUpdate();
    // Whole, it still finds every title, and follows what changes after.
    EXPECT_EQ(set.Find("L7"), lists[7]);
    TaudioTagList* newer = NewList("l7");
    // The newer "l7" hides the older "L7" until it is removed again.
    set.Add(newer);
    EXPECT_EQ(set.Find("L7"), newer);
    set.Remove(newer);
    EXPECT_EQ(set.Find("L7"), lists[7]);
    set.BeginUpdate();
    // A rename made inside an update takes effect in lookups once the update ends.
    set.Rename(lists[3], "Three");
    set.EndUpdate();
    EXPECT_EQ(set.Find("L3"), nullptr);
    EXPECT_EQ(set.Find("three"), lists[3]);
    EXPECT_EQ(set.GetCount(), 20);
}

TEST(AudioTagListList, TitlesInTheLocaleOrderWhetherAddedInBulkOrOneByOne)
{
    // French collation decides the order for the rest of this scope.
    const platform::TcollationLocaleScope french("fr_FR");
    TaudioTagListList set;
    set.SetOwnsObjects(true);
    set.BeginUpdate();
    for (const char* title : {"Zed",
                              "\xC3\x89"
                              "coute",
                              "abc"})
        set.Add(NewList(title));
    set.EndUpdate();
    // In byte order both "abc" (0x61) and the title starting 0xC3 would follow "Zed" (0x5A), so
    // this order shows titles are compared by collation, not by bytes.
    EXPECT_EQ(ListTitles(set), (Strings{"abc",
                                        "\xC3\x89"
                                        "coute",
                                        "Zed"}));
    // Merged into the sorted index; the newer of two equal titles first.
    TaudioTagList* again = NewList("\xC3\xA9"
                                   "COUTE");
    set.Add(again);
    // Bach lands after abc and before the escaped titles, added singly rather than in bulk.
    set.Add(NewList("Bach"));
    EXPECT_EQ(ListTitles(set), (Strings{"abc", "Bach",
                                        "\xC3\xA9"
                                        "COUTE",
                                        "\xC3\x89"
                                        "coute",
                                        "Zed"}));
    // The search text matches both escaped titles ignoring case, and the newer one is returned.
    EXPECT_EQ(set.Find("\xC3\xA9"
                       "coute"),
              again);
}

TEST(AudioTagListList, NotificationsAndUpdateCounting)
{
    TaudioTagListList set;
    set.SetOwnsObjects(true);
    int changes = 0;
    std::vector<TaudioTagList*> changed;
    int activeChanges = 0;
    set.OnChange = [&](TaudioTagListList* sender) {
        EXPECT_EQ(sender, &set);
        ++changes;
    };
    set.OnPlaylistChange = [&](TaudioTagListList*, TaudioTagList* list) { changed.push_back(list); };
    set.OnActiveChanged = [&](TaudioTagListList*) { ++activeChanges; };

    TaudioTagList* list = NewList("one");
    set.Add(list);
    // Outside an update, each Add raises one change.
    EXPECT_EQ(changes, 1);
    set.BeginUpdate();
    set.BeginUpdate();
    set.Add(NewList("two"));
    set.Delete(0);
    set.EndUpdate();
    // The inner EndUpdate only lowers the count; nothing fires until the outermost update ends.
    EXPECT_EQ(changes, 1);
    set.EndUpdate();
    set.EndUpdate(); // never below 0
    // The outer EndUpdate raises a single change for both the add and the delete; the extra call
    // does not fire again.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(set.UpdateCount(), 0);
    // Clear raises its own change.
    set.Clear();
    EXPECT_EQ(changes, 3);

    TaudioTagList* member = NewList("three");
    set.Add(member);
    member->SetLoop(false); // play-mode change
    auto song = std::make_unique<TaudioTag>();
    member->AddCopy(song.get()); // song change
    // Changes inside a member list, a play-mode change and a song added, reach OnPlaylistChange
    // with that member, once each.
    EXPECT_EQ(changed, (std::vector<TaudioTagList*>{member, member}));

    set.SetActive(true);
    EXPECT_TRUE(set.Active());
    EXPECT_EQ(activeChanges, 1);
}

TEST(AudioTagListList, OwnershipAndListsThatOutliveTheSet)
{
    // Not owning: removed lists stay the caller's; a list outliving the set notifies nobody.
    TaudioTagList kept;
    kept.SetTitle("kept");
    {
        TaudioTagListList set;
        // The flag is passed on to the members and follows later changes, as the next lines check.
        set.SetListsOwnObjects(true);
        set.Add(&kept);
        EXPECT_TRUE(kept.OwnsObjects());
        set.SetListsOwnObjects(false);
        EXPECT_FALSE(kept.OwnsObjects());
        // Lists created by the loader are freed by the set, even though it does not own lists
        // added from outside.
        ASSERT_TRUE(Load(set, kFile)); // lists it makes itself are its own to free
        set.Remove(set.GetItem(0));    // one it made: kept alive until the set goes
    }
    // The set is gone, so these changes must not reach it; kept stays the caller's and is still
    // usable.
    kept.SetLoop(true);
    auto song = std::make_unique<TaudioTag>();
    kept.AddCopy(song.get());

    // Owning: Delete and Clear free; a list filed twice is freed once, when its last entry goes.
    TaudioTagListList set;
    set.SetOwnsObjects(true);
    TaudioTagList* twice = NewList("twice");
    set.Add(twice);
    set.Add(twice);
    // The first entry goes, but twice is still filed at index 0, so it is not freed yet.
    set.Delete(0);
    EXPECT_EQ(set.GetItem(0), twice);
    set.Add(NewList("other"));
    // Clear frees twice and other, each once.
    set.Clear();
    EXPECT_EQ(set.GetCount(), 0);
    // This list is freed by the set's destructor.
    set.Add(NewList("freed with the set"));
}

TEST(AudioTagListList, DurationsAndCoverOfEmptyList)
{
    TaudioTagListList set;
    set.SetOwnsObjects(true);
    for (int i = 0; i < 3; ++i) {
        TaudioTagList* list = NewList("l" + std::to_string(i));
        TaudioTag s;
        // Close to the 32-bit maximum, so three of these add up to more than 2^32.
        s.SetDuration(0xFFFFFFF0u);
        list->AddCopy(&s);
        set.Add(list);
    }
    EXPECT_EQ(set.TotalDuration(), 3 * static_cast<std::int64_t>(0xFFFFFFF0u)); // no 32-bit wrap
    TaudioTagList empty;
    // A list with no songs has no cover, and the answer is an empty string.
    EXPECT_EQ(GetListCoverFile(empty, "/covers"), "");

    // The first song's cover stands for the list.
    TempDir dir;
    // The cover is named after the first song's artist and album and lies beside the song file.
    const std::string cover = dir.Write("Abba - Arrival.jpg", "jpeg");
    TaudioTagList list;
    for (const char* artist : {"Abba", "Other"}) {
        TaudioTag s;
        s.SetArtist(artist);
        s.SetAlbum("Arrival");
        s.SetFilename(dir.File("song.wav"));
        list.AddCopy(&s);
    }
    // With no cover folder given, the cover is found next to the first song; the second song's
    // artist plays no part.
    EXPECT_EQ(GetListCoverFile(list, ""), cover);
}

TEST(AudioTagPlaylistList, SelectCurrentAndForgetRemovedCurrent)
{
    TaudioTagPlaylistList set;
    set.SetOwnsObjects(true);
    TaudioTagList* one = NewList("One");
    TaudioTagList* two = NewList("Two");
    set.Add(one);
    set.Add(two);
    EXPECT_EQ(set.GetCurrent(), nullptr);
    // The lookup ignores case, and selecting makes both the list and the set active.
    set.SelectByName("two");
    EXPECT_EQ(set.GetCurrent(), two);
    EXPECT_TRUE(two->Active());
    EXPECT_TRUE(set.Active());
    set.SetActive(false);
    EXPECT_EQ(set.GetCurrent(), nullptr); // kept, but only shown while active
    set.SetActive(true);
    EXPECT_EQ(set.GetCurrent(), two);

    TaudioTagList outsider;
    // Selecting a list that is not a member clears the current list and leaves both the set and
    // the outsider inactive.
    set.Select(&outsider);
    EXPECT_EQ(set.GetCurrent(), nullptr);
    EXPECT_FALSE(set.Active());
    EXPECT_FALSE(outsider.Active());

    set.Select(one);
    // Removing the current list by Delete, Remove or Clear, as below, drops it as current.
    set.Delete(set.IndexOf(one));
    EXPECT_EQ(set.GetCurrent(), nullptr);
    set.Select(two);
    set.Remove(two);
    EXPECT_EQ(set.GetCurrent(), nullptr);
    TaudioTagList* three = NewList("Three");
    set.Add(three);
    set.Select(three);
    set.Clear();
    EXPECT_EQ(set.GetCurrent(), nullptr);

    set.SetMode(plmStacker);
    EXPECT_EQ(set.Mode(), plmStacker);
}

namespace {

// A list that counts the lists of its kind alive.
class CountedList : public TaudioTagList
{
public:
    // The counter is shared by reference and goes up here and down in the destructor, so it
    // returns to zero only when every list made with it is destroyed.
    CountedList(const std::string& title, int& alive) : alive_(alive)
    {
        SetTitle(title);
        ++alive_;
    }
    ~CountedList() override { --alive_; }

private:
    // The counter must outlive every list that refers to it.
    int& alive_;
};

// A set that makes lists itself, as the groupings do, and shows its title visits.
class MakingSet : public TaudioTagListList
{
public:
    using TaudioTagListList::AddCreated;
    using TaudioTagListList::AddCreatedGrouped;
    // Ownership passes to the set through the unique pointer; the raw pointer returned is only for
    // the test to look at.
    TaudioTagList* Make(const std::string& title, int& alive, bool grouped = false)
    {
        auto list = std::make_unique<CountedList>(title, alive);
        TaudioTagList* made = list.get();
        if (grouped)
            AddCreatedGrouped(std::move(list));
        else
            AddCreated(std::move(list));
        return made;
    }
    // Collects, in visit order, the lists filed under the title; returning true lets the visit go
    // on, as the three-list check below shows.
    std::vector<TaudioTagList*> Titled(std::string_view title) const
    {
        std::vector<TaudioTagList*> out;
        ForEachTitled(title, [&out](TaudioTagList* list) {
            out.push_back(list);
            return true;
        });
        return out;
    }
};

} // namespace

TEST(AudioTagListList, ListsTheSetMadeLiveUntilItGoesWhicheverWayTheyLeave)
{
    int alive = 0;
    int others = 0;
    CountedList elsewhere("linked", others); // another set's list
    {
        // The set owns nothing added from outside, but every list it made is freed by the time it
        // is destroyed.
        MakingSet set; // not owning
        TaudioTagList* renamed = set.Make("renamed", alive);
        TaudioTagList* removed = set.Make("removed", alive, true);
        TaudioTagList* twice = set.Make("twice", alive);
        TaudioTagList* replaced = set.Make("replaced", alive, true);
        set.Make("cleared", alive);
        EXPECT_EQ(alive, 5);

        // Renamed, then removed: still the set's to free.
        set.Rename(renamed, "a renamed");
        // Even after being renamed and removed, this list stays alive until the set goes.
        set.Remove(renamed);
        // Removed, taken back, removed again while owning: freed then, once.
        set.Remove(removed);
        set.Add(removed);
        set.SetOwnsObjects(true);
        // Removing while owning frees removed at once, and only once, so alive falls from 5 to 4.
        set.Remove(removed);
        set.SetOwnsObjects(false);
        EXPECT_EQ(alive, 4);
        // Filed a second time, then the entry it was made under goes first.
        set.Add(twice);
        const int newer = set.IndexOf(twice);
        ASSERT_EQ(set.GetItem(newer + 1), twice);
        // The newer entry sits first, so newer + 1 is the entry twice was made under; deleting it
        // and then removing the other does not free the list, and alive stays 4.
        set.Delete(newer + 1);
        set.Remove(twice);
        EXPECT_EQ(set.IndexOf(twice), -1);
        // A made member that gives way to another set's list is freed at once; the link never is.
        set.ReplaceByLinks({{replaced, &elsewhere}});
        EXPECT_EQ(alive, 3);
        EXPECT_EQ(set.Find("replaced"), &elsewhere); // filed as the member was
        set.Clear();
        EXPECT_EQ(set.GetCount(), 0);
        // Clear leaves renamed, twice and cleared alive; the destructor frees them, bringing alive
        // to 0.
        EXPECT_EQ(alive, 3);
    }
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(others, 1);
}

TEST(AudioTagListList, FilesAListUnderItsTitleWhenAddedAndTheNewestFirst)
{
    // Small sets search their entries, large ones a table made while they fill; both answer alike.
    for (const int fillers : {0, 12}) {
        // With 0 fillers the entries are searched directly; with 12 a table is built while the set
        // fills.
        SCOPED_TRACE(fillers);
        int alive = 0;
        MakingSet set;
        set.SetOwnsObjects(true);
        set.BeginUpdate();
        for (int i = 0; i < fillers; ++i)
            set.Add(NewList("filler " + std::to_string(i)));
        TaudioTagList* first = set.Make("Same", alive, true);
        TaudioTagList* second = NewList("SAME");
        set.Add(second);
        TaudioTagList* third = set.Make("same", alive);
        // Whether made, made grouped or added, the newest list under the title comes first.
        EXPECT_EQ(set.Titled("sAmE"), (std::vector<TaudioTagList*>{third, second, first}));
        // A title changed behind the set's back: still filed, and found, under the old one.
        TaudioTagList* moved = NewList("Before");
        set.Add(moved);
        // The set is not told of this change, so the list stays filed under "Before" until it is
        // removed.
        moved->SetTitle("After");
        EXPECT_EQ(set.Find("before"), moved);
        EXPECT_EQ(set.Find("after"), nullptr);
        set.Remove(second);
        EXPECT_EQ(set.Titled("same"), (std::vector<TaudioTagList*>{third, first}));
        set.Remove(moved);
        EXPECT_EQ(set.Find("before"), nullptr);
        set.EndUpdate();
        // With second removed, third directly precedes first in the final order.
        EXPECT_EQ(set.IndexOf(third) + 1, set.IndexOf(first));
        EXPECT_EQ(set.Find("SAME"), third);
    }
}

TEST(AudioTagListList, ManyListsOfOneTitleStayNewestFirstWhileTheTableGrowsAndLosesSome)
{
    MakingSet set;
    set.SetOwnsObjects(true);
    set.BeginUpdate();
    for (int i = 0; i < 12; ++i)
        set.Add(NewList("filler " + std::to_string(i)));
    ASSERT_EQ(set.Find("echo"), nullptr); // the table from here on
    std::vector<TaudioTagList*> echoes;
    for (int i = 0; i < 300; ++i) {
        set.Add(NewList("other " + std::to_string(i)));
        echoes.push_back(NewList(i % 2 ? "Echo" : "ECHO"));
        set.Add(echoes.back());
        // Every new echo must be found at once while the table grows.
        ASSERT_EQ(set.Find("echo"), echoes.back());
        // Some leave again; the ones left keep their order through every growth of the table.
        if (i % 3 == 1) {
            // Every third pass removes the second-newest echo, so the removals come from the
            // middle of the run for this title.
            set.Remove(echoes[echoes.size() - 2]);
            echoes.erase(echoes.end() - 2);
        }
    }
    // Reversing the surviving echoes gives newest first, the order the visit must keep.
    EXPECT_EQ(set.Titled("eCHo"), std::vector<TaudioTagList*>(echoes.rbegin(), echoes.rend()));
    EXPECT_EQ(set.Find("other 299"), set.GetItem(set.IndexOf(set.Find("OTHER 299"))));
    // The loop stops at 299, so there is no "other 300".
    EXPECT_EQ(set.Find("other 300"), nullptr);
    set.EndUpdate();
}
