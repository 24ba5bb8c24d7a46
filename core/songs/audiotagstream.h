#pragma once

#include "core/songs/audiotag.h"
#include "core/songs/streamreader.h"
#include "core/songs/streamwriter.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The framework's component-stream encoding of one song, as song-list files store it: "TPF0", the class
// name, an empty component name, the property records (smallest integer forms, short and long strings, an
// 80-bit extended ModDate), the end of the properties and the end of the (empty) child list.

inline constexpr const char* kAudioTagClassName = "TaudioTag";

void WriteAudioTagComponent(TstreamWriter& stream, const TaudioTag& song);

// Reads one component stream; the properties may come in any order, absent ones keep their defaults.
// Throws EReadError on damaged or truncated data or an unknown property, EClassNotFound on another class.
std::unique_ptr<TaudioTag> ReadAudioTagComponent(TstreamReader& stream);

// While one lives on this thread, ReadAudioTagComponent leaves a song's shared texts (artist, album,
// comment, its file name's folder, date, genre, tag type) and its detail numbers unset and keeps them here
// until File gives the songs read since their texts all at once (TsharedText::MakeMany: one lock, every
// lookup asked for ahead): a large library's load would otherwise wait on memory for each. Every song read in
// its time must be filed (or its texts dropped by Drop) before it is used or freed.
class TsharedTextBatch
{
public:
    TsharedTextBatch();
    ~TsharedTextBatch();
    TsharedTextBatch(const TsharedTextBatch&) = delete;
    TsharedTextBatch& operator=(const TsharedTextBatch&) = delete;

    // The batch of this thread, or nullptr.
    static TsharedTextBatch* Active();

    enum Field : std::uint8_t
    {
        fArtist,
        fAlbum,
        fComment,
        fFolder,
        fDate,
        fGenreString,
        fTagType,
        // The numbers among the song's details (TsongDetails): kept so each song's set is looked up once.
        fGenreID,
        fSampleRate,
        fChannels,
        fMediaType
    };
    void Keep(TaudioTag& song, Field field, std::string_view text);
    void KeepNumber(TaudioTag& song, Field field, std::uint32_t value);
    // Gives the song its own name's part of name now, and keeps its folder.
    void KeepFilename(TaudioTag& song, std::string_view name);
    // Gives every kept text to its song, in the order kept (a later value of a field replaces an earlier).
    void File();
    // Forgets the texts kept for song (a song read only in part, about to be freed).
    void Drop(const TaudioTag& song);

private:
    struct Kept
    {
        TaudioTag* song;
        std::size_t from; // a number's value
        std::uint32_t size;
        Field field;
    };
    // One song's kept values: [begin, end) of kept_, its details from firstDetail on.
    enum SetFrom : std::uint8_t
    {
        kNoSet,     // its details make their own set (or none are kept)
        kSetBefore, // its details are those of the song before
        kSetRecent, // its details are those of recent_[slot]
    };
    struct Run
    {
        std::size_t begin;
        std::size_t firstDetail;
        std::size_t end;
        bool fresh; // the song held no details before
        SetFrom set;
        std::size_t slot;
    };
    // A song's kept details as read: absent ones at their defaults.
    struct RawDetails
    {
        std::string_view texts[3];     // date, genre, tag type
        std::uint32_t numbers[4] = {}; // genre number, sample rate, channels, media type
        std::size_t Slot() const;
        bool HeldBy(const TsongDetails& details) const;
    };
    static constexpr std::size_t kRecent = 64;
    bool SameDetails(const Run& a, const Run& b) const;
    RawDetails RawOf(const Run& run) const;

    std::vector<Kept> kept_;
    std::string texts_;
    // Sets made by the batches filed before, by the slot of their values.
    std::array<TsongDetails, kRecent> recent_;
    // File's working lists, kept for their room.
    std::vector<Run> runs_;
    std::vector<std::string_view> views_;
    std::vector<TsharedText> shared_;
    std::vector<std::pair<std::size_t, TsongDetails>> madeSets_;
    std::vector<TsongDetails*> sharing_;
    TsharedTextBatch* outer_ = nullptr;
};

// Portable conversions between a double and the 10-byte little-endian x87 extended format.
void DoubleToExtended(double value, unsigned char out[10]);
double ExtendedToDouble(const unsigned char in[10]);
