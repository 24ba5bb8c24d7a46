#include "core/jukebox/songsearchindex.h"

#include "core/groupings/audiotagartistlist.h"
#include "core/jukebox/customjukeboxlist.h"
#include "core/songs/audiotaglist.h"

#include <algorithm>

TsongSearchIndex::~TsongSearchIndex()
{
    // A follower may stop following while it is told.
    while (!followers_.empty()) {
        Tfollower* follower = followers_.back();
        followers_.pop_back();
        follower->SearchIndexGoing();
    }
}

const TsongLineOrder& TsongSearchIndex::Lines(Tby by) const
{
    if (by == Tby::Title) {
        if (!byTitle_) {
            auto order = std::make_unique<TsongLineOrder>(tdfTitleArtist);
            for (TaudioTag* song : library_.GlobalList().Items())
                order->Add(song->Title(), {&song, 1});
            order->Sort();
            byTitle_ = std::move(order);
        }
        return *byTitle_;
    }
    if (!byArtist_) {
        auto order = std::make_unique<TsongLineOrder>(tdfArtistTitle);
        const TaudioTagArtistList& artists = library_.Artists();
        for (int i = 0; i < artists.GetCount(); ++i) {
            const TaudioTagList* artist = artists.GetItem(i);
            order->Add(artist->Title(), artist->Items());
        }
        order->Sort();
        byArtist_ = std::move(order);
    }
    return *byArtist_;
}

void TsongSearchIndex::Find(Tby by, std::string_view text, std::vector<std::uint32_t>& rows) const
{
    if (text.empty()) {
        rows.clear();
        return;
    }
    Lines(by).Find(text, rows);
}

void TsongSearchIndex::Follow(Tfollower* follower) const
{
    if (std::find(followers_.begin(), followers_.end(), follower) == followers_.end())
        followers_.push_back(follower);
}

void TsongSearchIndex::Unfollow(Tfollower* follower) const
{
    std::erase(followers_, follower);
}
