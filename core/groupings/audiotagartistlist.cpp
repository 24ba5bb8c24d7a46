#include "core/groupings/audiotagartistlist.h"

#include "core/groupings/texttable.h"
#include "core/songs/sharedtext.h"
#include "core/util/orvanexutils.h"
#include "platform/atomicfile.h"
#include "platform/textcompare.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <unordered_map>

namespace {

// The file name with its extension, without the folder.
// "John Smith Band" -> "Smith Band, John"; a name without a blank stays as it is.
std::string LastNameFirst(const std::string& name)
{
    const std::size_t blank = name.find(' ');
    if (blank == std::string::npos)
        return name;
    return name.substr(blank + 1) + ", " + name.substr(0, blank);
}

// The name of songs without an artist: one lasting text, so its address is its own for good.
const std::string& NotTaggedName()
{
    static const std::string name = kNotTaggedArtist;
    return name;
}

// A letter or the lasting "[Not Tagged]" is kept as it is; a song's name is held by the table.
TtextTable::Tholding Holding(std::uintptr_t text, const std::string& name)
{
    return text <= 0xFF || &name == &NotTaggedName() ? TtextTable::Tholding::Kept
                                                     : TtextTable::Tholding::Hold;
}

struct StringHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

} // namespace

TaudioTagArtistList::TaudioTagArtistList()
{
    mappings_.SetSorted(true);
    mappings_.SetDuplicates(TDuplicates::dupIgnore);
    mappings_.OnChange = [this](TStrings*) { MappingsChanged(); };
}

TaudioTagArtistList::~TaudioTagArtistList()
{
    mappings_.OnChange = nullptr;
}

void TaudioTagArtistList::SetMappingListFile(std::string path)
{
    mappingListFile_ = std::move(path);
    // One change notification either way, so the name index follows the file.
    mappings_.BeginUpdate();
    mappings_.Clear();
    if (!mappingListFile_.empty() && FileExistsNoError(mappingListFile_)) {
        std::ifstream in(mappingListFile_, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
            text.erase(0, 3);
        mappings_.SetText(text);
    }
    mappings_.EndUpdate();
}

void TaudioTagArtistList::SaveMappings() const
{
    if (mappingListFile_.empty())
        return;
    try {
        platform::WriteFileAtomically(mappingListFile_, mappings_.Text("\n"));
    } catch (...) {
        // A read-only or missing folder leaves the file as it was.
    }
}

void TaudioTagArtistList::AddTag(TaudioTag* tag)
{
    if (!tag)
        return;
    // An empty text has no shared copy: asking the song saves reading the text, which lies anywhere.
    const std::string* name = &tag->Artist();
    if (tag->SharedArtist().Empty()) {
        name = &NotTaggedName();
        if (tag->Title().empty())
            tag->SetTitle(std::string(tag->LeafName()));
    }
    std::string letter;
    const std::string* key = name;
    if (isAlphaList_) {
        if (tag->Title().empty())
            return;
        char c = tag->Title()[0];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
        letter.assign(1, (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : '~');
        key = &letter;
    }
    // A song's artist is its shared copy of the name: one address for every song naming it alike.
    const std::uintptr_t text =
        isAlphaList_ ? static_cast<unsigned char>(letter[0]) : reinterpret_cast<std::uintptr_t>(name);
    // While the set fills, the table finds a text met before by its address alone; the last artist's name is
    // compared (reading the song's text) only outside a fill.
    const bool filling = UpdateCount() > 0;
    TaudioTagList* found = nullptr;
    if (!filling && last_ && lastGeneration_ == Generation() && lastKey_ == *key)
        found = last_;
    else
        found = FindFilling(text, *key);
    if (found) {
        found->Add(tag);
    } else {
        auto artist = std::make_unique<TaudioTagArtist>();
        artist->BeginUpdate(); // closed by BuildIndex
        artist->Add(tag);
        // The song's own shared name where it is the key: no lookup, which would wait for the texts' lock
        // while a load reads.
        const bool own = key == &tag->SharedArtist().Get() && !tag->SharedArtist().Empty();
        if (own)
            artist->SetName(tag->SharedArtist());
        else
            artist->SetName(*key);
        found = artist.get();
        const bool tableCurrent = byText_ && byTextGeneration_ == Generation();
        AddCreatedGrouped(std::move(artist));
        if (tableCurrent) {
            if (own)
                byText_->Add(text, found, tag->SharedArtist());
            else
                byText_->Add(text, found, *key, Holding(text, *key));
            byTextGeneration_ = Generation();
        }
    }
    last_ = filling ? nullptr : found;
    if (!filling)
        lastKey_ = *key;
    lastGeneration_ = Generation();
}

void TaudioTagArtistList::LookAhead(const TaudioTag* tag, int step) const
{
    // The letters of the alphabetical list are few and at hand.
    if (!tag || step >= kLookAheadSteps || isAlphaList_ || !byText_ || byTextGeneration_ != Generation())
        return;
    const std::uintptr_t text =
        reinterpret_cast<std::uintptr_t>(tag->SharedArtist().Empty() ? &NotTaggedName() : &tag->Artist());
    if (step == 0) {
        byText_->Prefetch(text);
        return;
    }
    const TaudioTagList* known = byText_->Find(text);
    if (!known)
        return;
    if (step == 1) {
        // The songs and the numbers and switches Add reads (the limit lies in the third line).
        for (std::size_t line = 0; line < 3; ++line)
            __builtin_prefetch(reinterpret_cast<const char*>(known) + line * 64);
    } else {
        const std::vector<TaudioTag*>& songs = known->Items();
        __builtin_prefetch(songs.data() + songs.size(), 1);
    }
}

TaudioTagList* TaudioTagArtistList::FindFilling(std::uintptr_t text, const std::string& key)
{
    if (UpdateCount() == 0) {
        byText_.reset();
        return Find(key);
    }
    if (!byText_)
        byText_ = std::make_unique<TtextTable>();
    if (byTextGeneration_ != Generation()) {
        byText_->Clear();
        byTextGeneration_ = Generation();
    }
    // The list found for the same text with the set unchanged since.
    if (TaudioTagList* known = byText_->Find(text))
        return known;
    TaudioTagList* found = Find(key);
    if (found)
        byText_->Add(text, found, key, Holding(text, key));
    return found;
}

void TaudioTagArtistList::AssignAlbums(const TaudioTagAlbumList& albums)
{
    BeginUpdate();
    const auto special = [this](const char* name) {
        if (Find(name))
            return;
        auto artist = std::make_unique<TaudioTagArtist>();
        artist->BeginUpdate(); // closed by BuildIndex
        artist->SetName(name);
        InsertCreated(std::move(artist));
    };
    if (useCompilations_)
        special(kCompilationsArtist);
    if (useNoName_)
        special(kNotTaggedArtist);

    // Each artist's album set notifies once, when all its albums are in.
    std::vector<TaudioTagArtist*> artists;
    artists.reserve(static_cast<std::size_t>(GetCount()));
    ForEachMember([&artists](TaudioTagList* list) {
        if (auto* artist = dynamic_cast<TaudioTagArtist*>(list)) {
            artist->Albums().BeginUpdate();
            artists.push_back(artist);
        }
    });
    // The albums of one artist name their artist by one shared text: each text is looked up once. The albums
    // hold their texts while the table is in use, and nothing below changes this set.
    TtextTable byText;
    std::vector<std::pair<TaudioTagArtist*, TaudioTagAlbum*>> given;
    given.reserve(static_cast<std::size_t>(albums.GetCount()));
    for (int i = 0; i < albums.GetCount(); ++i) {
        TaudioTagAlbum* album = albums.GetAlbum(i);
        if (!album || album->AlbumArtist().empty())
            continue;
        const std::string& name = album->AlbumArtist();
        const auto text = reinterpret_cast<std::uintptr_t>(&name);
        TaudioTagList* named = byText.Find(text);
        if (!named) {
            named = Find(name);
            if (named)
                byText.Add(text, named, name, TtextTable::Tholding::Kept);
        }
        if (auto* artist = dynamic_cast<TaudioTagArtist*>(named))
            given.emplace_back(artist, album);
    }
    // Artist by artist, each album set sized once, its albums in the albums' order.
    std::stable_sort(given.begin(), given.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const TaudioTagAlbum*> seen;
    for (auto from = given.begin(); from != given.end();) {
        TaudioTagArtist* artist = from->first;
        const auto to =
            std::find_if(from, given.end(), [artist](const auto& g) { return g.first != artist; });
        TaudioTagAlbumList& own = artist->Albums();
        // Run again, it must not give an artist the same album twice; a new artist's albums are told apart
        // by sorting them once instead of searching its set for each.
        seen.clear();
        for (auto g = from; g != to; ++g)
            seen.push_back(g->second);
        std::sort(seen.begin(), seen.end());
        const bool search = own.GetCount() > 0 || std::adjacent_find(seen.begin(), seen.end()) != seen.end();
        own.Reserve(static_cast<std::size_t>(to - from));
        for (auto g = from; g != to; ++g)
            if (!search || !own.Contains(g->second))
                own.AddGrouped(g->second);
        from = to;
    }
    for (TaudioTagArtist* artist : artists)
        artist->Albums().EndUpdate();
    EndUpdate();
}

void TaudioTagArtistList::BuildIndex()
{
    nameIndex_.clear();

    // Alias lines by case-folded name; the first line of a name wins, as a lookup by name finds it.
    std::unordered_map<std::string, std::string, StringHash, std::equal_to<>> aliases;
    for (int i = 0; i < mappings_.Count(); ++i) {
        const std::string& line = mappings_[i];
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0)
            continue;
        aliases.emplace(platform::FoldKey(std::string_view(line).substr(0, eq)), line.substr(eq + 1));
    }

    // Names and aliases in add order; a name ranked equal to one before (the same, ignoring case) is left
    // out below, so the first artist keeps a shared name or alias.
    std::vector<IndexEntry> entries;
    entries.reserve(static_cast<std::size_t>(GetCount()));
    const auto add = [&entries](std::string name, TaudioTagArtist* artist) {
        entries.push_back(IndexEntry{std::move(name), artist});
    };

    for (int i = 0; i < GetCount(); ++i) {
        TaudioTagList* list = GetItem(i);
        list->EndUpdate();
        list->ShrinkToFit();
        auto* artist = dynamic_cast<TaudioTagArtist*>(list);
        if (!artist)
            continue;
        const std::string& name = artist->Name();
        add(name, artist);
        if (name.compare(0, 4, "The ") == 0 || name.compare(0, 4, "the ") == 0) {
            add(name.substr(4) + ", The", artist);
        } else if (!aliases.empty()) {
            platform::FoldKey(name, key_);
            const auto it = aliases.find(std::string_view(key_));
            if (it != aliases.end())
                add(it->second.empty() ? LastNameFirst(name) : it->second, artist);
        }
    }
    // In the locale's order, which ranks names equal exactly when they are the same ignoring case.
    std::vector<std::uint32_t> ranks;
    {
        std::vector<std::string_view> names;
        names.reserve(entries.size());
        for (const IndexEntry& e : entries)
            names.push_back(e.name);
        ranks = platform::TextOrderRanks(names);
    }
    std::vector<std::uint32_t> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<std::uint32_t>(i);
    std::sort(order.begin(), order.end(), [&ranks](std::uint32_t a, std::uint32_t b) {
        return ranks[a] < ranks[b] || (ranks[a] == ranks[b] && a < b);
    });
    nameIndex_.reserve(entries.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        if (k == 0 || ranks[order[k]] != ranks[order[k - 1]])
            nameIndex_.push_back(std::move(entries[order[k]]));
}

TaudioTagArtist* TaudioTagArtistList::GetArtist(int i) const
{
    return dynamic_cast<TaudioTagArtist*>(GetItem(i));
}

TaudioTagArtist* TaudioTagArtistList::FindArtist(std::string_view name) const
{
    return dynamic_cast<TaudioTagArtist*>(Find(name));
}

void TaudioTagArtistList::GetIndexNames(TStringList<TaudioTagArtist>& strings) const
{
    strings.BeginUpdate();
    strings.Clear();
    for (const IndexEntry& e : nameIndex_)
        strings.AddObject(e.name, e.artist);
    strings.EndUpdate();
}

void TaudioTagArtistList::Search(std::string_view text, TStringList<TaudioTag>& strings) const
{
    if (text.empty())
        return;
    const std::string wanted = platform::UpperCase(text);
    TStringList<TaudioTag> lines;
    strings.BeginUpdate();
    // A sorted list is filled unsorted and sorted once: inserting each match in order is quadratic.
    const bool sorted = strings.Sorted();
    strings.SetSorted(false);
    for (int i = 0; i < GetCount(); ++i) {
        const TaudioTagList* artist = GetItem(i);
        if (platform::UpperCase(artist->Title()).find(wanted) == std::string::npos)
            continue;
        artist->FormatStrings(lines, tdfArtistTitle, false);
        for (const auto& line : lines)
            strings.AddObject(line.text, line.object);
    }
    if (sorted)
        strings.SortUnique();
    strings.EndUpdate();
}

void TaudioTagArtistList::Clear()
{
    nameIndex_.clear();
    byText_.reset();
    TaudioTagListList::Clear();
}

void TaudioTagArtistList::DoChange()
{
    if (UpdateCount() == 0) {
        byText_.reset();
        TaudioTagListList::DoChange();
    }
}

void TaudioTagArtistList::MappingsChanged()
{
    if (UpdateCount() == 0)
        BuildIndex();
}
