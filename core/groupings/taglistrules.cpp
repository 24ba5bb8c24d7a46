/*
 * Filters a song list by year, genre, artist or folder prefix, and chains those filters in
 * TtagListRules::Apply, which also loads and saves its rules in an ini section. Every filter goes
 * through RunFilter: it walks the source once, keeps each song whose match differs from invert,
 * and wraps dest's changes in a single update. Genre and artist lookups use a hash set of
 * case-folded names. Folder lookups use a byte trie of folded prefixes. Apply runs the rules that
 * are on, in a fixed order, over two working lists that swap after each pass, and copies what
 * survives into dest at the end.
 */
#include "core/groupings/taglistrules.h"

#include "core/util/orvanexutils.h"
#include "platform/textcompare.h"

#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// The names of a list as case-folded keys, so that each song costs one hash lookup.
class TfoldedSet
{
public:
    // Each name is folded once up front. Reserving for the count avoids rehashing while the set
    // fills.
    explicit TfoldedSet(const TStrings& names)
    {
        keys_.reserve(static_cast<std::size_t>(names.Count()));
        for (const auto& item : names)
            keys_.insert(platform::FoldKey(item.text));
    }
    // Folds the asked name into the reused scratch_ buffer, so most lookups allocate nothing.
    // Because of that buffer the method is not const, and one set cannot be used by two callers at
    // once.
    bool Contains(std::string_view name)
    {
        platform::FoldKey(name, scratch_);
        return keys_.find(scratch_) != keys_.end();
    }

private:
    // Holds folded names only, so list entries that differ only in case become one key.
    std::unordered_set<std::string> keys_;
    std::string scratch_;
};

// Case-folded prefixes in a byte trie: a file name is checked in one walk over its own key, however many
// folders the rule holds. Folded keys are concatenations of per-character codes, so a byte prefix of keys is
// a character prefix of the texts.
class TprefixSet
{
public:
    // Prefixes are folded the same way MatchesStartOf folds a song's text, so a difference in case
    // never splits a match.
    explicit TprefixSet(const TStrings& prefixes)
    {
        for (const auto& item : prefixes)
            Insert(platform::FoldKey(item.text));
    }
    // True when head + tail starts with one of the prefixes. The two parts meet between characters (a
    // song's folder, up to its last '/', and the rest), so each folds on its own.
    bool MatchesStartOf(std::string_view head, std::string_view tail)
    {
        // The root is an end only when an empty prefix was inserted; then every name matches.
        if (nodes_[0].end)
            return true;
        // Folders are mostly ASCII: those bytes are folded on the way, so most names leave the trie after a
        // few characters without a key being built; from the first other byte on, the rest is folded whole.
        std::uint32_t node = 0;
        // Walks head and then tail as one text, so the trie sees the joined name without a
        // concatenated copy being built.
        for (int part = 0; part < 2; ++part) {
            const std::string_view text = part == 0 ? head : tail;
            for (std::size_t i = 0; i < text.size(); ++i) {
                auto byte = static_cast<unsigned char>(text[i]);
                // The fast path lowers A to Z itself and walks other ASCII bytes unchanged. This
                // agrees with the trie only as long as FoldKey maps each ASCII character to that
                // same byte.
                if (byte >= 0x80) {
                    // From here the rest of this part is folded whole. While still in the head,
                    // the whole folded tail is appended. The walk then resumes from the node
                    // reached so far. Example: head "/Música/" walks '/' and 'm', then folds
                    // "úsica/" and appends the folded tail.
                    platform::FoldKey(text.substr(i), scratch_);
                    if (part == 0) {
                        platform::FoldKey(tail, tailKey_);
                        scratch_ += tailKey_;
                    }
                    return Walk(node, scratch_);
                }
                if (byte >= 'A' && byte <= 'Z')
                    byte = static_cast<unsigned char>(byte + 32);
                node = Child(node, byte);
                // 0 means no child: no prefix continues with this byte, so none can match.
                if (node == 0)
                    return false;
                // Completing any prefix along the way is enough; the text beyond it does not
                // matter.
                if (nodes_[node].end)
                    return true;
            }
        }
        // The whole name was used up without completing a prefix, as with a name shorter than
        // every prefix.
        return false;
    }

private:
    // next is a short, unsorted list of (byte, child index) pairs searched linearly; end marks
    // that some prefix finishes at this node.
    struct Node
    {
        std::vector<std::pair<unsigned char, std::uint32_t>> next;
        bool end = false;
    };

    // Continues from node over a key that is already folded, with the same stop rules as the fast
    // path.
    bool Walk(std::uint32_t node, std::string_view key) const
    {
        for (const char c : key) {
            node = Child(node, static_cast<unsigned char>(c));
            if (node == 0)
                return false;
            if (nodes_[node].end)
                return true;
        }
        return false;
    }
    // 0 (the root, never a child) when there is none.
    std::uint32_t Child(std::uint32_t node, unsigned char byte) const
    {
        for (const auto& [b, child] : nodes_[node].next)
            if (b == byte)
                return child;
        return 0;
    }
    // Shared starts reuse nodes. New nodes are appended, so indexes stay valid and 0 is never
    // handed out as a child. A prefix that extends a shorter one is still marked, but walks stop
    // at the shorter one first.
    void Insert(const std::string& key)
    {
        std::uint32_t node = 0;
        for (const char c : key) {
            const auto byte = static_cast<unsigned char>(c);
            std::uint32_t child = Child(node, byte);
            if (child == 0) {
                child = static_cast<std::uint32_t>(nodes_.size());
                nodes_.emplace_back();
                nodes_[node].next.emplace_back(byte, child);
            }
            node = child;
        }
        nodes_[node].end = true;
    }

    // Starts with the root alone, so nodes_[0] exists even with no prefixes; then every name fails
    // to match.
    std::vector<Node> nodes_{1};
    // Reused buffers for folded text, so repeated lookups need not allocate.
    std::string scratch_;
    std::string tailKey_;
};

// The year a Date text stands for, wrapped to 32 bits as the framework's integers are.
std::int32_t YearOf(const std::string& date)
{
    // Example: "1999" gives 1999, and "abc" gives 0.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(StrToIntDef(date, 0)));
}

// matches is called once per song. Its result is compared with invert by !=, so with invert set,
// the songs it rejects are the ones kept.
template <class Match>
void RunFilter(const TaudioTagList& source, TaudioTagList& dest, bool copyTags,
               const TtagListRulesProgress& progress, TtagListRules* rules, bool invert, bool append,
               Match matches)
{
    // Filtering a list into itself walks a snapshot, so that appending ends.
    std::vector<TaudioTag*> snapshot;
    // The usual case reads source's own vector through a pointer, with no copy.
    const std::vector<TaudioTag*>* songs = &source.Items();
    if (&source == &dest) {
        snapshot = source.Items();
        songs = &snapshot;
    }
    // The last index handed to progress. For an empty list it wraps, but the loop then runs no
    // times, so progress never sees it.
    const auto last = static_cast<std::uint32_t>(songs->size() - 1);
    // Dest announces one change for the whole fill. The catch ends the update before rethrowing,
    // so a throwing match or progress handler does not leave dest in update mode.
    dest.BeginUpdate();
    try {
        // With append, the matches go after what dest already holds.
        if (!append)
            dest.Clear();
        for (std::size_t i = 0; i < songs->size(); ++i) {
            TaudioTag* song = (*songs)[i];
            if (matches(*song) != invert) {
                if (copyTags)
                    dest.AddCopy(song);
                else
                    dest.Add(song);
            }
            // Every examined song is reported, kept or not. Example: for 5 songs the calls carry
            // indexes 0 to 4, each with count 4.
            if (progress)
                progress(rules, static_cast<std::uint32_t>(i), last, song);
        }
    } catch (...) {
        dest.EndUpdate();
        throw;
    }
    dest.EndUpdate();
}

} // namespace

void FilterByYear(const TaudioTagList& source, TaudioTagList& dest, bool copyTags,
                  const TtagListRulesProgress& progress, TtagListRules* rules, bool invert,
                  std::uint32_t toYear, std::uint32_t fromYear, bool append)
{
    // The bounds are captured by value. A negative year fails before the unsigned comparisons,
    // which would otherwise read it as huge. Example: from 1990 to 2000, "1995" passes and "2005"
    // fails. With fromYear above toYear, no song passes unless invert is set.
    RunFilter(source, dest, copyTags, progress, rules, invert, append, [=](const TaudioTag& song) {
        const std::int32_t year = YearOf(song.Date());
        return year >= 0 && static_cast<std::uint32_t>(year) >= fromYear &&
               static_cast<std::uint32_t>(year) <= toYear;
    });
}

void FilterByGenre(const TaudioTagList& source, TaudioTagList& dest, bool copyTags,
                   const TtagListRulesProgress& progress, TtagListRules* rules, bool invert,
                   const TStrings& genres, bool append)
{
    // Built once per call and captured by reference; RunFilter returns before the set goes out of
    // scope.
    TfoldedSet set(genres);
    RunFilter(source, dest, copyTags, progress, rules, invert, append,
              [&](const TaudioTag& song) { return set.Contains(song.GenreString()); });
}

void FilterByArtist(const TaudioTagList& source, TaudioTagList& dest, bool copyTags,
                    const TtagListRulesProgress& progress, TtagListRules* rules, bool invert,
                    const TStrings& artists, bool append)
{
    TfoldedSet set(artists);
    RunFilter(source, dest, copyTags, progress, rules, invert, append,
              [&](const TaudioTag& song) { return set.Contains(song.Artist()); });
}

void FilterByPath(const TaudioTagList& source, TaudioTagList& dest, bool copyTags,
                  const TtagListRulesProgress& progress, TtagListRules* rules, bool invert,
                  const TStrings& paths, bool append)
{
    // Folder and leaf name are passed separately so the trie can fold each on its own.
    TprefixSet set(paths);
    RunFilter(source, dest, copyTags, progress, rules, invert, append,
              [&](const TaudioTag& song) { return set.MatchesStartOf(song.FolderName(), song.LeafName()); });
}

TtagListRules::TtagListRules()
{
    // All three lists stay sorted with duplicates ignored, so a name added twice is stored once.
    for (TStrings* list : {&artists_, &paths_, &genres_}) {
        list->SetDuplicates(TDuplicates::dupIgnore);
        list->SetSorted(true);
    }
}

TtagListRules::~TtagListRules() = default;

void TtagListRules::Apply(const TaudioTagList& source, TaudioTagList& dest, bool copyTags)
{
    // This outer update spans all passes and the final copy, so dest's followers hear of the
    // result once.
    dest.BeginUpdate();
    try {
        DoListProcessStart("Applying Rules");
        // Two private lists alternate. Each pass reads work and writes scratch; the swap then
        // makes the result the next pass's input, and scratch is emptied for reuse.
        auto work = std::make_unique<TaudioTagList>();
        auto scratch = std::make_unique<TaudioTagList>();
        work->CopyFrom(source, false, false);
        // Routes each filter's progress through DoListProcess to OnListProcess. The index starts
        // again at 0 in each pass.
        const TtagListRulesProgress forward = [this](TtagListRules*, std::uint32_t index, std::uint32_t count,
                                                     TaudioTag* tag) { DoListProcess(index, count, tag); };
        const auto pass = [&](auto filter) {
            filter(*work, *scratch);
            std::swap(work, scratch);
            scratch->Clear();
        };
        // Passes run genre, year, artist, then folder, each narrowing the survivors of the one
        // before. They move song pointers only, with copyTags false.
        if (useGenres_)
            pass([&](const TaudioTagList& from, TaudioTagList& to) {
                FilterByGenre(from, to, false, forward, this, notGenres_, genres_, false);
            });
        if (useYear_)
            pass([&](const TaudioTagList& from, TaudioTagList& to) {
                FilterByYear(from, to, false, forward, this, notYear_, toYear_, fromYear_, false);
            });
        if (useArtists_)
            pass([&](const TaudioTagList& from, TaudioTagList& to) {
                FilterByArtist(from, to, false, forward, this, notArtist_, artists_, false);
            });
        // The folder keys are neither read nor offered without PathsAllowed, so the rule cannot be on then.
        if (usePaths_ && pathsAllowed_)
            pass([&](const TaudioTagList& from, TaudioTagList& to) {
                FilterByPath(from, to, false, forward, this, notPaths_, paths_, false);
            });
        // Survivors are cloned here, once, when copyTags is set. With no rule on, work is still
        // the plain copy of source.
        dest.CopyFrom(*work, copyTags, false);
        // The working lists are freed before the finished event. When a pass throws, no finished
        // event is sent.
        work.reset();
        scratch.reset();
        DoListProcessFinished();
    } catch (...) {
        dest.EndUpdate();
        throw;
    }
    dest.EndUpdate();
}

void TtagListRules::LoadSettings(const TIniFile& ini, std::string_view section)
{
    // SetCommaText replaces the list's contents; the sorted, duplicate-ignoring setup from the
    // constructor still applies.
    artists_.SetCommaText(ini.ReadString(section, "Artists", ""));
    useArtists_ = ini.ReadBool(section, "UseArtists", false);
    notArtist_ = ini.ReadBool(section, "NotArtist", false);
    genres_.SetCommaText(ini.ReadString(section, "Genres", ""));
    useGenres_ = ini.ReadBool(section, "UseGenres", false);
    notGenres_ = ini.ReadBool(section, "NotGenres", false);
    // Without PathsAllowed, the folder fields keep whatever they held before.
    if (pathsAllowed_) {
        paths_.SetCommaText(ini.ReadString(section, "Paths", ""));
        usePaths_ = ini.ReadBool(section, "UsePaths", false);
        notPaths_ = ini.ReadBool(section, "NotPaths", false);
    }
    useYear_ = ini.ReadBool(section, "UseYear", false);
    // A year no date holds (negative, or past the rules editor's) gives the default, as other numbers do.
    fromYear_ = static_cast<std::uint32_t>(ini.ReadInteger(section, "FromYear", 0, 0, kLastRuleYear));
    toYear_ = static_cast<std::uint32_t>(ini.ReadInteger(section, "ToYear", kLastRuleYear, 0, kLastRuleYear));
    notYear_ = ini.ReadBool(section, "NotYear", false);
}

void TtagListRules::SaveSettings(TIniFile& ini, std::string_view section) const
{
    ini.WriteString(section, "Artists", artists_.CommaText());
    ini.WriteBool(section, "UseArtists", useArtists_);
    ini.WriteString(section, "Genres", genres_.CommaText());
    ini.WriteBool(section, "UseGenres", useGenres_);
    // The folder list and its switch are written only when allowed, matching LoadSettings;
    // NotPaths is written either way.
    if (pathsAllowed_) {
        ini.WriteString(section, "Paths", paths_.CommaText());
        ini.WriteBool(section, "UsePaths", usePaths_);
    }
    ini.WriteBool(section, "UseYear", useYear_);
    // Years are stored as signed integers; LoadSettings clamps them back into 0 to kLastRuleYear.
    ini.WriteInteger(section, "FromYear", static_cast<std::int32_t>(fromYear_));
    ini.WriteInteger(section, "ToYear", static_cast<std::int32_t>(toYear_));
    ini.WriteBool(section, "NotArtist", notArtist_);
    ini.WriteBool(section, "NotGenres", notGenres_);
    ini.WriteBool(section, "NotYear", notYear_);
    ini.WriteBool(section, "NotPaths", notPaths_);
}

void TtagListRules::DoListProcess(std::uint32_t index, std::uint32_t count, TaudioTag* tag)
{
    // Each Do method forwards to its event only when a handler is set.
    if (OnListProcess)
        OnListProcess(this, index, count, tag);
}

void TtagListRules::DoListProcessStart(const std::string& text)
{
    if (OnListProcessStart)
        OnListProcessStart(this, text);
}

void TtagListRules::DoListProcessFinished()
{
    if (OnListProcessFinished)
        OnListProcessFinished(this);
}
