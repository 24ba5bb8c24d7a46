#pragma once

#include "core/songs/sharedtext.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TaudioTagList;

// Lists by the identity of a text: the address of a shared text (songs naming an artist, album or genre alike
// hold one copy of it) or a small number such as a letter. A grouping that meets a text it met before finds
// its list without folding, hashing or comparing the text. An open table of slots at most half full.
class TtextTable
{
public:
    // The list filed for the text; nullptr when none.
    TaudioTagList* Find(std::uintptr_t text) const;
    // A hint for a Find of the text to come: asks for its home slot.
    void Prefetch(std::uintptr_t text) const
    {
        if (!slots_.empty())
            __builtin_prefetch(&slots_[Home(text)]);
    }
    // Files the list for the text (not in the table yet). A text of Kept (a letter, a text that lasts, or one
    // the caller holds while the table is in use) is filed as it is. Any other must be the address of name's
    // shared copy, which the table then holds, so that no other text takes that address while the table
    // knows it; a text that is not is left out.
    enum class Tholding
    {
        Kept,
        Hold,
    };
    void Add(std::uintptr_t text, TaudioTagList* list, const std::string& name, Tholding holding);
    // Files the list for the text of a shared copy held already, which the table holds too.
    void Add(std::uintptr_t text, TaudioTagList* list, const TsharedText& name);
    void Clear();
    bool Empty() const { return used_ == 0; }

private:
    struct Slot
    {
        std::uintptr_t text = 0;
        TaudioTagList* list = nullptr;
    };
    std::size_t Home(std::uintptr_t text) const;
    void Place(const Slot& slot);
    void File(std::uintptr_t text, TaudioTagList* list);
    void Grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    std::vector<TsharedText> held_;
};
