/*
 * Stores song records and works on them. A song keeps its folder as shared text ending in a slash
 * and its leaf name in its own small length-prefixed block. Songs and leaf blocks come from
 * never-freed block pools, or from the plain heap under an address sanitizer. Detail setters
 * rebuild the shared details only when a value really changes. Songs are filled from the tagger
 * loader and formatted for display. Sorting works two ways: per-thread comparers, and a key-by-key
 * ranking sort that gives the same order; covers come from an embedded ID3v2 picture or from a
 * cover file.
 */
#include "core/songs/audiotag.h"

#include "core/plugins/taggerloader.h"
#include "core/songs/blockpool.h"
#include "core/songs/coverfinder.h"
#include "core/songs/coverpicture.h"
#include "core/util/filenamemask.h"
#include "core/util/genreslist.h"
#include "core/util/orvanexutils.h"
#include "platform/filesystem.h"
#include "platform/qtstring.h"
#include "platform/stringlist.h"
#include "platform/textcompare.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooledSongs = false; // the sanitizer watches each song's own block
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang's form of the same test: a sanitized build must give songs and leaves their own heap
// blocks, not pool blocks.
constexpr bool kPooledSongs = false;
#else
constexpr bool kPooledSongs = true;
#endif
#else
// A compiler with neither test cannot tell, so it pools.
constexpr bool kPooledSongs = true;
#endif

// Never freed: songs that statics hold may go after it.
TblockPool& SongPool()
{
    // Made on first use and never deleted. Every song of TaudioTag's exact size, and every
    // TsongReserve run, shares this one pool.
    static TblockPool* const pool = new TblockPool(sizeof(TaudioTag));
    return *pool;
}

// Each thread sorts in its own order: the groupings close on several at once.
thread_local int g_sortSign = 1;

// Folds any comparison into -1, 0 or 1, so that multiplying by the sort sign stays exact; for
// example 37 gives 1.
int Sign(int value)
{
    return (value > 0) - (value < 0);
}
// Compares instead of subtracting: 1u - 4000000000u would wrap and give the wrong sign.
int Order(std::uint32_t a, std::uint32_t b)
{
    return (a > b) - (a < b);
}
int TextOrder(const std::string& a, const std::string& b)
{
    return Sign(platform::CompareText(a, b));
}

// Sums the parts' sizes first so the result is allocated once.
std::string Join(std::initializer_list<std::string_view> parts)
{
    std::size_t size = 0;
    for (const std::string_view p : parts)
        size += p.size();
    std::string out;
    out.reserve(size);
    for (const std::string_view p : parts)
        out += p;
    return out;
}

// Precision 3 on an integer pads with zeros to three digits: 7 gives "007", 1234 stays "1234".
std::string Track3(std::uint32_t track)
{
    char text[16];
    std::snprintf(text, sizeof text, "%3.3" PRIu32, track);
    return text;
}

// The locale's time format with seconds, without a time-zone field.
QString LongTimeFormat(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    // A quote toggles the quoted state and is itself kept, so a literal 't' inside quotes
    // survives. For example "HH:mm:ss t" becomes "HH:mm:ss ", and trimming then drops the space.
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        out += c;
    }
    return out.trimmed();
}

// The framework's "c" form: short date, then the long time unless the value is exactly midnight.
std::string FormatDateTimeC(TDateTime value)
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int ms = 0;
    platform::DecodeDate(value, year, month, day);
    platform::DecodeTime(value, hour, minute, second, ms);
    const QLocale locale;
    // The date uses the default QLocale's short format; the time is added only when some part,
    // down to the milliseconds, is not zero.
    QString text = locale.toString(QDate(year, month, day), QLocale::ShortFormat);
    if (hour != 0 || minute != 0 || second != 0 || ms != 0)
        text += QLatin1Char(' ') + locale.toString(QTime(hour, minute, second, ms), LongTimeFormat(locale));
    return platform::FromQString(text);
}

std::string_view WithoutTrailingSlashes(std::string_view path)
{
    // "/a/b//" gives "/a/b"; a lone "/" gives an empty view.
    while (!path.empty() && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

// The folder part of a path without its separator ("/a/b.wav" gives "/a", "/b.wav" gives "/").
std::string_view FolderOf(std::string_view path)
{
    const auto slash = path.rfind('/');
    // A path without any slash has no folder part.
    if (slash == std::string_view::npos)
        return {};
    return path.substr(0, slash == 0 ? 1 : slash);
}

std::string_view LastName(std::string_view path)
{
    const auto slash = path.rfind('/');
    // Without a slash the whole path is the name; a path ending in a slash gives an empty name, so
    // callers strip trailing slashes first.
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The leaf block's length head: one byte below kLongLeaf, else kLongLeaf and four bytes.
constexpr unsigned char kLongLeaf = 0xFF;

// Null, the block of an empty leaf, reads as an empty name. A 5-byte leaf is stored as head byte 5
// and then its bytes.
std::string_view LeafOf(const char* block)
{
    if (!block)
        return {};
    const auto head = static_cast<unsigned char>(block[0]);
    if (head != kLongLeaf)
        return {block + 1, head};
    // Heads of 0 to 254 are short lengths. 255 (kLongLeaf) says a 32-bit length follows in native
    // byte order, copied with memcpy because it is unaligned.
    std::uint32_t size = 0;
    std::memcpy(&size, block + 1, sizeof size);
    return {block + 1 + sizeof size, size};
}

std::size_t LeafBlockSize(std::size_t leafSize)
{
    // For example, a 10-byte leaf needs 11 bytes and a 300-byte leaf needs 305.
    return leafSize < kLongLeaf ? 1 + leafSize : 1 + sizeof(std::uint32_t) + leafSize;
}

// Leaf blocks up to this size come from pools of their size rounded up to eight bytes: the heap would add
// a header to each and round it up to sixteen.
constexpr std::size_t kPooledLeaf = 128;
constexpr std::size_t kLeafStep = 8;

// Sixteen pools of 8, 16, ..., 128 bytes. blockSize must lie in 1..kPooledLeaf: an 11-byte block
// gives index (11-1)/8 = 1, the 16-byte pool, and 128 gives index 15.
TblockPool& LeafPool(std::size_t blockSize)
{
    // Never freed, as the songs' pool.
    static const auto pools = [] {
        std::array<TblockPool*, kPooledLeaf / kLeafStep> made{};
        for (std::size_t i = 0; i < made.size(); ++i)
            made[i] = new TblockPool((i + 1) * kLeafStep);
        return made;
    }();
    return *pools[(blockSize - 1) / kLeafStep];
}

char* AllocateLeaf(std::size_t blockSize)
{
    // Must choose exactly as LeafDelete does, so that every block goes back to the allocator it
    // came from.
    if (!kPooledSongs || blockSize > kPooledLeaf)
        return new char[blockSize];
    return static_cast<char*>(LeafPool(blockSize).Allocate());
}

} // namespace

void TaudioTag::LeafDelete::operator()(char* block) const noexcept
{
    // The size is read back from the block's own head, so a leaf carries no separate capacity
    // field; the head must not change after MakeLeaf.
    const std::size_t blockSize = LeafBlockSize(LeafOf(block).size());
    if (!kPooledSongs || blockSize > kPooledLeaf)
        delete[] block;
    else
        LeafPool(blockSize).Free(block);
}

TaudioTag::LeafBlock TaudioTag::MakeLeaf(std::string_view leaf)
{
    // An empty leaf, as for a name ending in a slash, holds no block at all.
    if (leaf.empty())
        return nullptr;
    LeafBlock block(AllocateLeaf(LeafBlockSize(leaf.size())));
    if (leaf.size() < kLongLeaf) {
        block[0] = static_cast<char>(leaf.size());
        std::memcpy(block.get() + 1, leaf.data(), leaf.size());
        return block;
    }
    // The long form stores the length as 32 bits, so a leaf is taken to be under 4 GiB.
    const auto size = static_cast<std::uint32_t>(leaf.size());
    block[0] = static_cast<char>(kLongLeaf);
    std::memcpy(block.get() + 1, &size, sizeof size);
    std::memcpy(block.get() + 1 + sizeof size, leaf.data(), leaf.size());
    return block;
}

// A library holds hundreds of thousands of songs, each a block of the songs' pool of this size.
static_assert(sizeof(TaudioTag) <= 104);

// FolderName keeps its trailing slash, so plain appending rebuilds the full name.
std::string TaudioTag::Filename() const
{
    const std::string& folder = FolderName();
    const std::string_view leaf = LeafName();
    std::string name;
    name.reserve(folder.size() + leaf.size());
    name.append(folder).append(leaf);
    return name;
}

std::string_view TaudioTag::FolderOf(std::string_view name)
{
    // Unlike the anonymous FolderOf, this keeps the slash: "/a/b.wav" gives "/a/", and a name
    // without a slash gives an empty folder.
    const std::size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : name.substr(0, slash + 1);
}

void TaudioTag::SetFilename(std::string_view value)
{
    const std::string_view folder = FolderOf(value);
    // The name may be a view of this song's own name: the new leaf is made before the old one goes.
    LeafBlock leaf = MakeLeaf(value.substr(folder.size()));
    // The folder text is replaced only when it differs, so renaming within one folder keeps the
    // existing TsharedText.
    if (folder != FolderName())
        folder_ = TsharedText(folder);
    leaf_ = std::move(leaf);
}

std::string_view TaudioTag::LeafName() const
{
    return LeafOf(leaf_.get());
}

// Compares piecewise, without building the joined name.
bool TaudioTag::FilenameIs(std::string_view name) const
{
    const std::string& folder = FolderName();
    const std::string_view leaf = LeafName();
    return name.size() == folder.size() + leaf.size() && name.substr(0, folder.size()) == folder &&
           name.substr(folder.size()) == leaf;
}

int TaudioTag::CompareFilename(const TaudioTag& other) const
{
    // When SameFolder holds, the leaves alone decide, with a bytewise compare folded to -1, 0 or
    // 1.
    if (SameFolder(other)) {
        const int c = LeafName().compare(other.LeafName());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    return CompareJoined(FolderName(), LeafName(), other.FolderName(), other.LeafName());
}

// Compares a1+a2 with b1+b2 bytewise without joining them. Trace ("/a/", "bc") against ("/a/b",
// "c"): "/a/" matches; a1 becomes "bc" and "b" matches; b1 becomes "c" and matches "c"; both sides
// are empty, so 0. The side that runs out first orders first.
int CompareJoined(std::string_view a1, std::string_view a2, std::string_view b1, std::string_view b2)
{
    // Walk both pairs in step, a stretch at a time: each stretch ends where a part of either side ends.
    while (true) {
        if (a1.empty() && !a2.empty()) {
            a1 = a2;
            a2 = {};
        }
        if (b1.empty() && !b2.empty()) {
            b1 = b2;
            b2 = {};
        }
        if (a1.empty() || b1.empty())
            return a1.empty() ? (b1.empty() ? 0 : -1) : 1;
        const std::size_t n = std::min(a1.size(), b1.size());
        const int c = std::memcmp(a1.data(), b1.data(), n);
        if (c != 0)
            return c < 0 ? -1 : 1;
        a1.remove_prefix(n);
        b1.remove_prefix(n);
    }
}

namespace {
// The innermost live TsongReserve of this thread; new songs on this thread take their blocks from
// it.
thread_local TsongReserve* t_songReserve = nullptr;
} // namespace

// Reserves nest: each one remembers the enclosing reserve and becomes the current one. They must
// end in reverse order of creation, on the thread that made them.
TsongReserve::TsongReserve() : outer_(t_songReserve)
{
    t_songReserve = this;
}

TsongReserve::~TsongReserve()
{
    t_songReserve = outer_;
    // Blocks taken but not yet handed out go back to the pool; songs already made from the run
    // keep their blocks.
    for (std::size_t i = next_; i < count_; ++i)
        SongPool().Free(blocks_[i]);
}

void* TsongReserve::Take()
{
    // When the run is used up, AllocateRun refills blocks_ from the pool, and its answer becomes
    // count_.
    if (next_ == count_) {
        count_ = SongPool().AllocateRun(blocks_.data(), kRun);
        next_ = 0;
    }
    return blocks_[next_++];
}

void* TaudioTag::operator new(std::size_t size)
{
    // Any other size, such as a larger derived type, uses the global allocator; operator delete
    // makes the same test, so each block goes back where it came from.
    if (!kPooledSongs || size != sizeof(TaudioTag))
        return ::operator new(size);
    if (t_songReserve)
        return t_songReserve->Take();
    return SongPool().Allocate();
}

void TaudioTag::operator delete(void* song, std::size_t size) noexcept
{
    if (!kPooledSongs || size != sizeof(TaudioTag))
        ::operator delete(song);
    else
        SongPool().Free(song);
}

std::unique_ptr<TaudioTag> TaudioTag::Clone() const
{
    // The folder and details are copied as values, while the leaf is rebuilt into a block of the
    // clone's own, because a leaf block has a single owner.
    auto tag = std::make_unique<TaudioTag>();
    tag->folder_ = folder_;
    tag->leaf_ = MakeLeaf(LeafName());
    tag->artist_ = artist_;
    tag->title_ = title_;
    tag->album_ = album_;
    tag->comment_ = comment_;
    tag->trackNo_ = trackNo_;
    tag->bitRate_ = bitRate_;
    tag->duration_ = duration_;
    tag->details_ = details_;
    // The clone always has media type 0, whatever the source had.
    tag->SetMediaType(0);
    tag->modDate_ = modDate_;
    return tag;
}

template <class Change>
void TaudioTag::ChangeDetails(const Change& change)
{
    // Works on a copy of the values and installs new details only when the change altered
    // something.
    TsongDetails::Values values = details_.Get();
    change(values);
    if (!(values == details_.Get()))
        details_ = TsongDetails(std::move(values));
}

void TaudioTag::SetDate(std::string value)
{
    // Each detail setter goes through ChangeDetails; setting an equal value leaves details_ as it
    // is.
    ChangeDetails([&value](TsongDetails::Values& v) { v.date = TsharedText(value); });
}

void TaudioTag::SetGenreID(std::uint32_t value)
{
    ChangeDetails([value](TsongDetails::Values& v) { v.genreID = value; });
}

void TaudioTag::SetGenreString(std::string value)
{
    ChangeDetails([&value](TsongDetails::Values& v) { v.genreString = TsharedText(value); });
}

void TaudioTag::SetSampleRate(std::uint32_t value)
{
    ChangeDetails([value](TsongDetails::Values& v) { v.sampleRate = value; });
}

void TaudioTag::SetChannels(std::uint32_t value)
{
    ChangeDetails([value](TsongDetails::Values& v) { v.channels = value; });
}

void TaudioTag::SetTagType(std::string value)
{
    ChangeDetails([&value](TsongDetails::Values& v) { v.tagType = TsharedText(value); });
}

void TaudioTag::SetMediaType(std::uint32_t value)
{
    ChangeDetails([value](TsongDetails::Values& v) { v.mediaType = value; });
}

void TaudioTag::SetDetails(TsongDetails::Values values)
{
    if (!(values == details_.Get()))
        details_ = TsongDetails(std::move(values));
}

const TtaggerRecord* TaudioTag::GetTagger() const
{
    return TaggerLoader().GetTaggerForFile(Filename());
}

// When no tagger reads the file, the song is left as it was, its modification date included.
void TaudioTag::ReadTag()
{
    const std::string fileName = Filename();
    const TtaggerRecord* record = TaggerLoader().ReadFileTag(fileName);
    if (!record)
        return;
    CopyTaggerValues(*record, *this);
    // The date is read after the values are copied, from the same full file name.
    modDate_ = GetFileDateTime(fileName);
}

std::string TaudioTag::GetChannelMode() const
{
    switch (Channels()) {
    case 0:
        return "Unknown";
    case 1:
        return "Mono";
    case 2:
        return "Stereo";
    default:
        // Any count of three or more.
        return "Multi";
    }
}

// Null when no tagger reads the file. The modification date is taken from the caller, not read
// from the disk.
std::unique_ptr<TaudioTag> ReadSongFile(const std::string& fileName, TDateTime modDate, bool listedAsFile)
{
    const TtaggerRecord* record = TaggerLoader().ReadFileTag(fileName, listedAsFile);
    if (!record)
        return nullptr;
    auto song = std::make_unique<TaudioTag>();
    song->SetFilename(fileName);
    CopyTaggerValues(*record, *song);
    song->SetModDate(modDate);
    return song;
}

void CopyTaggerValues(const TtaggerRecord& record, TaudioTag& song)
{
    // A missing text function counts as no text; a present one is called with a null argument, and
    // its result is copied by TtaggerPlugin::CopyText.
    const auto text = [](TtaggerTextFunc f) { return TtaggerPlugin::CopyText(f ? f(nullptr) : nullptr); };
    song.SetArtist(text(record.Artist));
    song.SetTitle(text(record.Title));
    song.SetAlbum(text(record.Album));
    song.SetComment(text(record.Comment));
    song.SetTrackNo(static_cast<std::uint32_t>(record.TrackNo));
    song.SetBitRate(static_cast<std::uint32_t>(record.BitRate));
    song.SetDuration(static_cast<std::uint32_t>(record.Duration));
    // The details are gathered into one Values, so the song's details are rebuilt at most once.
    TsongDetails::Values details;
    details.date = TsharedText(text(record.Date));
    details.genreString = TsharedText(text(record.GenreString));
    details.tagType = TsharedText(TtaggerPlugin::CopyText(record.TagType ? record.TagType() : nullptr));
    details.genreID = static_cast<std::uint32_t>(record.GenreID);
    details.sampleRate = static_cast<std::uint32_t>(record.SampleRate);
    details.channels = static_cast<std::uint32_t>(record.Channels);
    details.mediaType = static_cast<std::uint32_t>(record.MediaType);
    song.SetDetails(std::move(details));
}

// 125 gives "2:05" and 3725 gives "62:05": the minutes are not split into hours.
std::string SecondsToMSLong(std::int64_t seconds)
{
    char text[48];
    std::snprintf(text, sizeof text, "%" PRId64 ":%2.2" PRId64, seconds / 60, seconds % 60);
    return text;
}

std::string FormatTagText(const TaudioTag& song, TtagDisplayFormat format)
{
    const std::string& artist = song.Artist();
    const std::string& title = song.Title();
    switch (format) {
    case tdfArtistTitle:
        return Join({artist, " - ", title});
    case tdfTitleArtist:
        return Join({title, " - ", artist});
    case tdfArtistTitleDuration:
        return Join({artist, " - ", title, " [", SecondsToMSLong(song.Duration()), "]"});
    case tdfTitleArtistDuration:
        return Join({title, " - ", artist, " [", SecondsToMSLong(song.Duration()), "]"});
    case tdfTitleDuration:
        return Join({title, " [", SecondsToMSLong(song.Duration()), "]"});
    case tdfTrackTitleDuration:
        // For example, track 7 of 185 seconds gives "007 : Artist - Title [3:05]".
        return Join({Track3(song.TrackNo()), " : ", title, " [", SecondsToMSLong(song.Duration()), "]"});
    case tdfTrackArtistTitleDuration:
        return Join({Track3(song.TrackNo()), " : ", artist, " - ", title, " [",
                     SecondsToMSLong(song.Duration()), "]"});
    case tdfTrackArtistTitle:
        return Join({Track3(song.TrackNo()), " : ", artist, " - ", title});
    case tdfTracktitle:
        return Join({Track3(song.TrackNo()), " : ", title});
    case tdfArtistTitleAlbumTrack:
        // Without an album the track is not shown either. With an album and track 0 only the album
        // is added; otherwise the track number is in plain decimal, not padded.
        if (song.Album().empty())
            return Join({artist, " - ", title});
        if (song.TrackNo() == 0)
            return Join({artist, " - ", title, " [", song.Album(), "]"});
        return Join(
            {artist, " - ", title, " [", song.Album(), " - Track ", std::to_string(song.TrackNo()), "]"});
    case tdfTimeArtistTitleFilename:
        return Join(
            {FormatDateTimeC(song.ModDate()), " : ", artist, " - ", title, " (", song.Filename(), ")"});
    }
    // Any format value outside the listed cases.
    return Join({artist, " - ", title});
}

void SetTagSortOrder(TaudioTagSortOrder order)
{
    // Applies to the calling thread only; SortTags and every comparer read this thread's sign.
    g_sortSign = order == tsoDescending ? -1 : 1;
}
int TagSortSign()
{
    return g_sortSign;
}

int CompareByTitle(const TaudioTag* a, const TaudioTag* b)
{
    return g_sortSign * TextOrder(a->Title(), b->Title());
}

// The title tie-break is already signed by CompareByTitle and is signed again here. When sorting
// descending with equal artists, titles "A" and "B" give -1 * -1 = 1 from CompareByTitle, then -1
// here, so "A" still sorts first.
int CompareByArtist(const TaudioTag* a, const TaudioTag* b)
{
    int r = TextOrder(a->Artist(), b->Artist());
    if (r == 0)
        r = CompareByTitle(a, b);
    return g_sortSign * r;
}

int CompareByAlbum(const TaudioTag* a, const TaudioTag* b)
{
    // CompareByTrack signs the track once and its title twice. After this line's sign the album
    // and the title come out signed, while the track always ascends.
    int r = TextOrder(a->Album(), b->Album());
    if (r == 0)
        r = CompareByTrack(a, b);
    return g_sortSign * r;
}

int CompareByTrack(const TaudioTag* a, const TaudioTag* b)
{
    int r = Order(a->TrackNo(), b->TrackNo());
    if (r == 0)
        r = CompareByTitle(a, b);
    return g_sortSign * r;
}

int CompareByComment(const TaudioTag* a, const TaudioTag* b)
{
    int r = TextOrder(a->Comment(), b->Comment());
    if (r == 0)
        r = CompareByTitle(a, b);
    return g_sortSign * r;
}

int CompareByGenre(const TaudioTag* a, const TaudioTag* b)
{
    int r = TextOrder(a->GenreString(), b->GenreString());
    if (r == 0)
        r = CompareByTitle(a, b);
    return g_sortSign * r;
}

int CompareByYear(const TaudioTag* a, const TaudioTag* b)
{
    int r = TextOrder(a->Date(), b->Date());
    if (r == 0)
        r = CompareByTitle(a, b);
    return g_sortSign * r;
}

int CompareByDuration(const TaudioTag* a, const TaudioTag* b)
{
    int r = Order(a->Duration(), b->Duration());
    if (r == 0)
        r = CompareByTitle(a, b);
    return g_sortSign * r;
}

int CompareBySampleRate(const TaudioTag* a, const TaudioTag* b)
{
    int r = Order(a->SampleRate(), b->SampleRate());
    if (r == 0)
        r = CompareByTitle(a, b);
    return g_sortSign * r;
}

int CompareByBitrate(const TaudioTag* a, const TaudioTag* b)
{
    int r = Order(a->BitRate(), b->BitRate());
    if (r == 0)
        r = CompareByTitle(a, b);
    return g_sortSign * r;
}

int CompareByChannels(const TaudioTag* a, const TaudioTag* b)
{
    int r = Order(a->Channels(), b->Channels());
    if (r == 0)
        r = CompareByTitle(a, b);
    return g_sortSign * r;
}

int CompareByTagType(const TaudioTag* a, const TaudioTag* b)
{
    int r = TextOrder(a->TagType(), b->TagType());
    if (r == 0)
        r = CompareByTitle(a, b);
    return g_sortSign * r;
}

namespace {

// A song with the key of one sort it is being sorted by: a number or a text's rank.
struct SortEntry
{
    // For a number key this is the value itself; for a text key it is the text's rank (or top
    // minus rank when descending), so that equal keys mark a tie either way.
    std::uint32_t key;
    TaudioTag* song;
};

// Which value of a song a sort key is.
enum class Field
{
    Title,
    Artist,
    Album,
    Comment,
    Genre,
    Year,
    TagType,
    Track,
    Duration,
    SampleRate,
    Bitrate,
    Channels,
};

// Relies on the order of Field: every text field must come before TagType and every number field
// after it.
bool IsText(Field field)
{
    return field <= Field::TagType;
}

const std::string* TextOf(const TaudioTag& song, Field field)
{
    switch (field) {
    case Field::Title:
        return &song.Title();
    case Field::Artist:
        return &song.Artist();
    case Field::Album:
        return &song.Album();
    case Field::Comment:
        return &song.Comment();
    case Field::Genre:
        return &song.GenreString();
    case Field::Year:
        return &song.Date();
    case Field::TagType:
        return &song.TagType();
    default:
        // Number fields have no text; IsText keeps them from reaching here.
        return nullptr;
    }
}

std::uint32_t NumberOf(const TaudioTag& song, Field field)
{
    switch (field) {
    case Field::Track:
        return song.TrackNo();
    case Field::Duration:
        return song.Duration();
    case Field::SampleRate:
        return song.SampleRate();
    case Field::Bitrate:
        return song.BitRate();
    case Field::Channels:
        return song.Channels();
    default:
        // Text fields have no number; IsText keeps them from reaching here.
        return 0;
    }
}

struct SortKey
{
    Field field;
    // 1 ascends and -1 descends.
    int sign;
};

// The comparers' chains unrolled: a comparer signs its key, and a tie-break comparer's answer is signed
// again, so the title after one key compares unsigned, and after the album's track the title is signed.
std::vector<SortKey> SortKeys(TaudioTagSortType sortType, int s)
{
    const auto then = [s](Field key) { return std::vector<SortKey>{{key, s}, {Field::Title, 1}}; };
    switch (sortType) {
    case tstArtist:
        return then(Field::Artist);
    case tstAlbum:
        // Matches CompareByAlbum's double signing: the album and the title carry the sign, and the
        // track always ascends.
        return {{Field::Album, s}, {Field::Track, 1}, {Field::Title, s}};
    case tstTrack:
        return then(Field::Track);
    case tstComment:
        return then(Field::Comment);
    case tstGenre:
        return then(Field::Genre);
    case tstYear:
        return then(Field::Year);
    case tstDuration:
        return then(Field::Duration);
    case tstSampleRate:
        return then(Field::SampleRate);
    case tstBitrate:
        return then(Field::Bitrate);
    case tstChannels:
        return then(Field::Channels);
    case tstTagType:
        return then(Field::TagType);
    case tstTitle:
        break;
    }
    // tstTitle, and any value outside the listed cases, sort by title alone.
    return {{Field::Title, s}};
}

} // namespace

namespace {

// Declared ahead because SortRun and SplitRuns call each other, one key deeper on each round.
void SplitRuns(std::vector<SortEntry>& entries, std::size_t begin, std::size_t end,
               const std::vector<SortKey>& keys, std::size_t k);

// Puts entries [begin, begin + ranks.size()) in the order of their texts' ranks, equal ranks in the order
// they came, rather than sorting them again after the texts' own sort.
void PlaceByRank(std::vector<SortEntry>& entries, std::size_t begin, const std::vector<std::uint32_t>& ranks,
                 bool ascending)
{
    // ranks holds at least two entries here, since SortRun returns early on shorter ranges.
    const std::uint32_t top = *std::max_element(ranks.begin(), ranks.end());
    std::vector<SortEntry> placed;
    placed.reserve(ranks.size());
    for (const std::uint32_t i : StableRankOrder(ranks, ascending))
        placed.push_back(SortEntry{ascending ? ranks[i] : top - ranks[i], entries[begin + i].song});
    std::copy(placed.begin(), placed.end(), entries.begin() + static_cast<std::ptrdiff_t>(begin));
}

// Sorts entries [begin, end), equal in every key before k, by key k and then each run of equal key k by the
// keys after it: a key is found only for the songs whose earlier keys tie.
void SortRun(std::vector<SortEntry>& entries, std::size_t begin, std::size_t end,
             const std::vector<SortKey>& keys, std::size_t k)
{
    // A range of fewer than two songs, or one with no keys left, is already in its final order.
    if (end - begin < 2 || k == keys.size())
        return;
    const Field field = keys[k].field;
    // The songs of a large list lie anywhere in memory: each is asked for a few songs before it is read.
    constexpr std::size_t kAhead = 8;
    // __builtin_prefetch is only a hint. It touches the song eight entries ahead in 64-byte steps,
    // and nothing is asked beyond end.
    const auto ask = [&entries, end](std::size_t i) {
        if (i + kAhead >= end)
            return;
        const auto* song = reinterpret_cast<const char*>(entries[i + kAhead].song);
        for (std::size_t at = 0; at < sizeof(TaudioTag); at += 64)
            __builtin_prefetch(song + at);
    };
    if (IsText(field)) {
        // Views into the songs' own strings: nothing is copied, and the songs must not change
        // during the sort.
        std::vector<std::string_view> texts;
        texts.reserve(end - begin);
        for (std::size_t i = begin; i < end; ++i) {
            ask(i);
            texts.push_back(*TextOf(*entries[i].song, field));
        }
        // Ranks come from platform::TextOrderRanks, so text order follows the platform's
        // comparison rather than a bytewise one.
        const std::vector<std::uint32_t> ranks = platform::TextOrderRanks(texts);
        PlaceByRank(entries, begin, ranks, keys[k].sign > 0);
        SplitRuns(entries, begin, end, keys, k);
        return;
    }
    for (std::size_t i = begin; i < end; ++i) {
        ask(i);
        entries[i].key = NumberOf(*entries[i].song, field);
    }
    const bool ascending = keys[k].sign > 0;
    // The stable sort keeps songs with equal keys in the order the earlier keys left them.
    std::stable_sort(entries.begin() + static_cast<std::ptrdiff_t>(begin),
                     entries.begin() + static_cast<std::ptrdiff_t>(end),
                     [ascending](const SortEntry& a, const SortEntry& b) {
                         return ascending ? a.key < b.key : a.key > b.key;
                     });
    SplitRuns(entries, begin, end, keys, k);
}

void SplitRuns(std::vector<SortEntry>& entries, std::size_t begin, std::size_t end,
               const std::vector<SortKey>& keys, std::size_t k)
{
    std::size_t run = begin;
    // The loop goes to end inclusive, so that the last run is sorted too. For keys 3, 3, 5 the
    // runs are [0,2) and [2,3), and the single-song run returns at once.
    for (std::size_t i = begin + 1; i <= end; ++i) {
        if (i == end || entries[i].key != entries[run].key) {
            SortRun(entries, run, i, keys, k + 1);
            run = i;
        }
    }
}

} // namespace

// A counting sort: one slot per rank, so ranks must be small and dense rather than arbitrary
// numbers. Trace ascending {2,0,2,1}: the counts give starts [0,1,2,4] and the order is [1,3,0,2];
// the two 2s keep their input order.
std::vector<std::uint32_t> StableRankOrder(const std::vector<std::uint32_t>& ranks, bool ascending)
{
    if (ranks.empty())
        return {};
    const std::uint32_t top = *std::max_element(ranks.begin(), ranks.end());
    // Descending uses top minus rank, so the highest rank gets slot 0 while ties still keep their
    // input order.
    const auto keyOf = [top, ascending](std::uint32_t rank) { return ascending ? rank : top - rank; };
    std::vector<std::uint32_t> next(static_cast<std::size_t>(top) + 2, 0);
    for (const std::uint32_t rank : ranks)
        ++next[keyOf(rank) + 1];
    for (std::size_t r = 1; r < next.size(); ++r)
        next[r] += next[r - 1];
    std::vector<std::uint32_t> order(ranks.size());
    // The slot of a key starts where the earlier keys' counts end, and moves on by one for each
    // index placed.
    for (std::size_t i = 0; i < ranks.size(); ++i)
        order[next[keyOf(ranks[i])]++] = static_cast<std::uint32_t>(i);
    return order;
}

void SortTags(std::vector<TaudioTag*>& songs, TaudioTagSortType sortType)
{
    if (songs.size() < 2)
        return;
    std::vector<SortEntry> entries(songs.size());
    for (std::size_t i = 0; i < songs.size(); ++i)
        entries[i].song = songs[i];
    // Uses the calling thread's sign, so the order matches TagComparer(sortType) under the same
    // SetTagSortOrder.
    SortRun(entries, 0, entries.size(), SortKeys(sortType, g_sortSign), 0);
    for (std::size_t i = 0; i < songs.size(); ++i)
        songs[i] = entries[i].song;
}

TaudioTagCompare TagComparer(TaudioTagSortType sortType)
{
    switch (sortType) {
    case tstTitle:
        return CompareByTitle;
    case tstArtist:
        return CompareByArtist;
    case tstAlbum:
        return CompareByAlbum;
    case tstTrack:
        return CompareByTrack;
    case tstComment:
        return CompareByComment;
    case tstGenre:
        return CompareByGenre;
    case tstYear:
        return CompareByYear;
    case tstDuration:
        return CompareByDuration;
    case tstSampleRate:
        return CompareBySampleRate;
    case tstBitrate:
        return CompareByBitrate;
    case tstChannels:
        return CompareByChannels;
    case tstTagType:
        return CompareByTagType;
    }
    // Any value outside the listed cases compares by title.
    return CompareByTitle;
}

bool TagFileExists(const std::string& name)
{
    // A folder of that name is not a song file; a path that exists but cannot be read still counts
    // as present.
    platform::TFolderEntry facts;
    switch (platform::PathState(name, &facts)) {
    case platform::TPathState::Present:
        return !facts.IsFolder();
    case platform::TPathState::Unreadable:
        return true;
    case platform::TPathState::Gone:
        break;
    }
    return false;
}

bool SongFileUnreadable(const std::string& fileName)
{
    // Only files that some tagger handles count, so an unreadable file of any other type gives
    // false.
    return TaggerLoader().GetTaggerForFile(fileName) &&
           platform::ReadState(fileName) == platform::TPathState::Unreadable;
}

void ApplyFileNameMask(TaudioTag& song, std::string_view mask, bool albumFromParentFolder,
                       bool artistFromParentFolder)
{
    TStrings lines;
    ParseFileNameMask(ExtractFileNameOnly(song.LeafName()), mask, lines);
    const auto apply = [&](std::string_view name, void (TaudioTag::*set)(std::string)) {
        // An empty or absent value leaves the song's field as it was.
        std::string value = lines.Values(name);
        if (!value.empty())
            (song.*set)(std::move(value));
    };
    apply("%a", &TaudioTag::SetArtist);
    apply("%b", &TaudioTag::SetAlbum);
    apply("%t", &TaudioTag::SetTitle);
    apply("%g", &TaudioTag::SetGenreString);
    // A missing or non-numeric track reads as 0 and leaves the track unchanged.
    const std::int64_t track = StrToIntDef(lines.Values("%n"), 0);
    if (track != 0)
        song.SetTrackNo(static_cast<std::uint32_t>(track));
    // The genre ID is always looked up again from the genre string, even when the mask has no %g.
    song.SetGenreID(GenresList().IDOf(song.GenreString()));

    // For the folder "/music/Artist/Album/", the folder part is "/music/Artist/Album", so the
    // album becomes "Album", and the artist becomes "Artist" when both flags are set. With only
    // artistFromParentFolder, "Album" becomes the artist.
    const std::string_view folder = WithoutTrailingSlashes(song.FolderName());
    if (albumFromParentFolder) {
        const std::string_view parent = WithoutTrailingSlashes(FolderOf(folder));
        song.SetAlbum(std::string(LastName(folder)));
        if (artistFromParentFolder)
            song.SetArtist(std::string(LastName(parent)));
    } else if (artistFromParentFolder) {
        song.SetArtist(std::string(LastName(folder)));
    }
}

std::string FindCoverFile(const TaudioTag& song, const std::string& coverFolder)
{
    return TcoverFinder(coverFolder).Find(song);
}

std::uint32_t GetID3v2TagSize(const unsigned char* header)
{
    // ID3v2 sizes are synchsafe: seven bits per byte in bytes 6 to 9. 00 00 02 01 gives (2 << 7) |
    // 1 = 257, plus the 10-byte header gives 267, and 10 more when flag 0x10 of byte 5 marks a
    // footer.
    std::uint32_t size = (static_cast<std::uint32_t>(header[6] & 0x7F) << 21) |
                         (static_cast<std::uint32_t>(header[7] & 0x7F) << 14) |
                         (static_cast<std::uint32_t>(header[8] & 0x7F) << 7) | (header[9] & 0x7F);
    size += 10;
    if (header[5] & 0x10)
        size += 10;
    return size;
}

bool LoadEmbeddedCover(const std::string& fileName, TcoverPicture& jpegImage)
{
    try {
        if (!RegularFileExists(fileName))
            return false;
        std::ifstream in(fileName, std::ios::binary);
        if (!in)
            return false;
        in.seekg(0, std::ios::end);
        const auto fileSize = static_cast<std::uint64_t>(in.tellg());
        in.seekg(0);
        unsigned char header[10];
        if (!in.read(reinterpret_cast<char*>(header), sizeof header))
            return false;
        // Only a tag at the start of the file is looked at.
        if (std::memcmp(header, "ID3", 3) != 0)
            return false;
        const std::uint32_t tagSize = GetID3v2TagSize(header);
        // A tag claiming the whole file or more is taken as no picture.
        if (tagSize >= fileSize)
            return false;
        // The copy may run past the tag into the audio; a short file just gives a shorter copy.
        const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(tagSize, fileSize - 10));
        std::vector<unsigned char> tag(size);
        in.read(reinterpret_cast<char*>(tag.data()), static_cast<std::streamsize>(size));
        // The copy holds only what was actually read; the scan below keeps inside it.
        const auto got = static_cast<std::size_t>(in.gcount());
        tag.resize(got);
        // The picture frame: MIME text, its terminator, the picture type and an empty description's
        // terminator, then the picture. The standard MIME text is image/jpeg; older writers put image/jpg.
        std::size_t start = 0;
        // The first MIME text found decides. Its start is the text's length plus three bytes: 9 +
        // 3 = 12 for image/jpg and 10 + 3 = 13 for image/jpeg.
        for (std::size_t i = 0; i + 9 < got; ++i) {
            if (std::memcmp(&tag[i], "image/jpg", 9) == 0) {
                start = i + 12;
                break;
            }
            if (i + 10 <= got && std::memcmp(&tag[i], "image/jpeg", 10) == 0) {
                start = i + 13;
                break;
            }
        }
        // 0 means no MIME text was found, since any match gives at least 12. A start at the copy's
        // end leaves no picture bytes.
        if (start == 0 || start >= got)
            return false;
        // The picture is taken as running to the end of the copy, along with whatever follows it
        // there.
        jpegImage.LoadFromJpeg(tag.data() + start, got - start);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string GetCoverPicture(const TaudioTag& song, const std::string& coverFolder, TcoverPicture& picture,
                            bool embeddedFirst)
{
    if (embeddedFirst) {
        try {
            TcoverPicture image;
            // An embedded picture answers with an empty name, since it comes from no cover file; a
            // failed read falls through to the cover-file search.
            if (LoadEmbeddedCover(song.Filename(), image)) {
                picture = std::move(image);
                return {};
            }
        } catch (const std::exception&) {
            // An exception here ends the search with an empty name and leaves picture as it was.
            return {};
        }
    }
    std::string found = FindCoverFile(song, coverFolder);
    // With no cover file, the picture is cleared, so no earlier cover stays shown.
    if (found.empty()) {
        picture.Clear();
        return found;
    }
    try {
        picture.LoadFromFile(found);
    } catch (const std::exception&) {
        // A cover file that fails to load clears the picture, but its name is still returned.
        picture.Clear();
    }
    return found;
}
