/*
 * Maps a text's identity, an address or a small number, to a song list in an open-addressed table.
 * The slot count is a power of two, and a collision steps forward one slot at a time. Entries are
 * never removed one by one, so an empty slot always ends a search. Shared texts passed to Add stay
 * alive in held_ until Clear.
 */
#include "core/groupings/texttable.h"

#include <algorithm>

TaudioTagList* TtextTable::Find(std::uintptr_t text) const
{
    if (slots_.empty())
        return nullptr;
    // The loop ends because the table is never more than half full, so an empty slot always
    // exists.
    for (std::size_t at = Home(text);; at = (at + 1) & (slots_.size() - 1)) {
        const Slot& slot = slots_[at];
        if (!slot.list)
            return nullptr;
        if (slot.text == text)
            return slot.list;
    }
}

void TtextTable::Add(std::uintptr_t text, TaudioTagList* list, const std::string& name, Tholding holding)
{
    if (holding == Tholding::Hold) {
        TsharedText held(name);
        if (reinterpret_cast<std::uintptr_t>(&held.Get()) != text)
            return;
        held_.push_back(std::move(held));
    }
    File(text, list);
}

void TtextTable::Add(std::uintptr_t text, TaudioTagList* list, const TsharedText& name)
{
    if (reinterpret_cast<std::uintptr_t>(&name.Get()) != text)
        return;
    held_.push_back(name);
    File(text, list);
}

void TtextTable::File(std::uintptr_t text, TaudioTagList* list)
{
    // Grows before the table would pass half full. Example: 64 slots take 32 entries, and the 33rd
    // (33*2 = 66 > 64) doubles them to 128. The first Add grows from no slots to 64.
    if ((used_ + 1) * 2 > slots_.size())
        Grow();
    Place(Slot{text, list});
    ++used_;
}

void TtextTable::Clear()
{
    std::fill(slots_.begin(), slots_.end(), Slot{});
    used_ = 0;
    held_.clear();
}

std::size_t TtextTable::Home(std::uintptr_t text) const
{
    const std::uint64_t mixed = static_cast<std::uint64_t>(text) * 0x9E3779B97F4A7C15ULL;
    return static_cast<std::size_t>(mixed ^ (mixed >> 29)) & (slots_.size() - 1);
}

void TtextTable::Place(const Slot& slot)
{
    std::size_t at = Home(slot.text);
    // No duplicate check: a text filed twice takes two slots, and Find returns the first it
    // reaches.
    while (slots_[at].list)
        at = (at + 1) & (slots_.size() - 1);
    slots_[at] = slot;
}

void TtextTable::Grow()
{
    // Each old entry is placed again in the new array, because its home slot depends on the size.
    std::vector<Slot> old(slots_.empty() ? 64 : slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& slot : old)
        if (slot.list)
            Place(slot);
}
