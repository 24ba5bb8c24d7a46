#pragma once

#include "core/songs/songlineorder.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class TcustomJukeboxList;

// What the song search looks through, made from a library once per rebuild and kept by it until the next
// (TcustomJukeboxList::SongSearch): by title, every song's "title - artist" line under its own title; by
// artist, the "artist - title" lines of every member of the artist grouping under the member's name. Each
// order is made at its first search. Links the library's songs and groupings: the library drops it before
// either changes, and it tells its followers first.
class TsongSearchIndex
{
public:
    enum class Tby
    {
        Title,
        Artist
    };

    // Whatever keeps line numbers of an index, told once as the index goes (a rebuild, the library going).
    class Tfollower
    {
    public:
        virtual void SearchIndexGoing() = 0;

    protected:
        ~Tfollower() = default;
    };

    explicit TsongSearchIndex(const TcustomJukeboxList& library) : library_(library) {}
    ~TsongSearchIndex();
    TsongSearchIndex(const TsongSearchIndex&) = delete;
    TsongSearchIndex& operator=(const TsongSearchIndex&) = delete;

    // The lines found for text, in the order shown (see TsongLineOrder::Find).
    void Find(Tby by, std::string_view text, std::vector<std::uint32_t>& rows) const;
    const TsongLineOrder& Lines(Tby by) const;

    void Follow(Tfollower* follower) const;
    void Unfollow(Tfollower* follower) const;

private:
    const TcustomJukeboxList& library_;
    mutable std::unique_ptr<TsongLineOrder> byTitle_;
    mutable std::unique_ptr<TsongLineOrder> byArtist_;
    mutable std::vector<Tfollower*> followers_;
};
