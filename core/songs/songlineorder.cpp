/*
 * Sorts songs added under upper-cased search keys by their formatted tag lines and marks where
 * each run of equal lines begins, so Find can answer one row per run. Add must come before Sort,
 * and Find is meaningful only after it. Each key k spans keyStart_[k] up to keyStart_[k+1] in
 * keys_.
 */
#include "core/songs/songlineorder.h"

#include "platform/textcompare.h"

#include <algorithm>
#include <numeric>

void TsongLineOrder::Add(std::string_view key, std::span<TaudioTag* const> songs)
{
    // keyStart_ holds one end offset more than there are keys, so its size minus one numbers the
    // new key.
    const auto number = static_cast<std::uint32_t>(keyStart_.size() - 1);
    keys_ += platform::UpperCase(key);
    keyStart_.push_back(static_cast<std::uint32_t>(keys_.size()));
    songs_.insert(songs_.end(), songs.begin(), songs.end());
    keyOf_.insert(keyOf_.end(), songs.size(), number);
}

void TsongLineOrder::Sort()
{
    // The lines are made once here, ranked as a sorted string list ranks them, and let go.
    std::vector<std::uint32_t> ranks;
    {
        std::vector<std::string> lines;
        lines.reserve(songs_.size());
        for (const TaudioTag* song : songs_)
            lines.push_back(FormatTagText(*song, format_));
        ranks = platform::TextOrderRanks(std::vector<std::string_view>(lines.begin(), lines.end()));
    }
    std::vector<std::uint32_t> order(songs_.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&ranks](std::uint32_t a, std::uint32_t b) {
        // Ties go to the earlier position, so songs with equal lines keep their Add order.
        return ranks[a] < ranks[b] || (ranks[a] == ranks[b] && a < b);
    });
    std::vector<TaudioTag*> songs(order.size());
    std::vector<std::uint32_t> keyOf(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        songs[i] = songs_[order[i]];
        const bool first = i == 0 || ranks[order[i]] != ranks[order[i - 1]];
        // kFirstOfLine is carried in the key number's flag bit, and Find masks it off.
        keyOf[i] = keyOf_[order[i]] | (first ? kFirstOfLine : 0);
    }
    songs_ = std::move(songs);
    keyOf_ = std::move(keyOf);
    keys_.shrink_to_fit();
    keyStart_.shrink_to_fit();
}

std::string_view TsongLineOrder::Key(std::uint32_t key) const
{
    return std::string_view(keys_).substr(keyStart_[key], keyStart_[key + 1] - keyStart_[key]);
}

void TsongLineOrder::Find(std::string_view text, std::vector<std::uint32_t>& rows) const
{
    rows.clear();
    if (text.empty())
        return;
    const std::string wanted = platform::UpperCase(text);
    const std::size_t keys = keyStart_.size() - 1;
    std::vector<bool> holds(keys);
    for (std::uint32_t k = 0; k < keys; ++k)
        holds[k] = Key(k).find(wanted) != std::string_view::npos;
    // Of equal lines the first whose key holds the text stands for them all.
    bool taken = false;
    // For example, with sorted lines A, A, B where only the second A's key holds the text, row 1
    // alone is answered for the A run.
    for (std::uint32_t line = 0; line < keyOf_.size(); ++line) {
        const std::uint32_t key = keyOf_[line];
        if ((key & kFirstOfLine) != 0)
            taken = false;
        if (!taken && holds[key & ~kFirstOfLine]) {
            rows.push_back(line);
            taken = true;
        }
    }
}
