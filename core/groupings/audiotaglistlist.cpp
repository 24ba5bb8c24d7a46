/*
 * Keeps a set of member lists, each filed under its title, sorted only when someone reads it. Each
 * insert appends an entry with a new add number, and `Materialize` later merges the unsorted tail
 * into the sorted head. A case-folded title table is built on demand once the set passes
 * `kSmallSet` members, updated as members come and go, and dropped when an update ends. Each entry
 * records whether the set made its list; together with `ownsObjects_`, the link list and the
 * left-made list, this decides whether a leaving list is freed, unhooked or kept. Member change
 * events reach the set through hooks sharing one cell, and the set saves and loads with a
 * four-byte header and a count.
 */
#include "core/groupings/audiotaglistlist.h"

#include "core/util/orvanexutils.h"
#include "platform/atomicfile.h"
#include "platform/textcompare.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// Every saved set starts with these four bytes; `LoadFromStream` reads nothing more from a stream
// that starts otherwise and answers false.
const char kListListMagic[4] = {'O', 'A', 'L', 'L'};

// The switches pack into the generation's word.
static_assert(sizeof(TaudioTagListList) <= 80);

// The case-folded form of a title, in a buffer of the thread's own: lookups fold a title for every song
// while the groupings fill.
const std::string& Folded(std::string_view title)
{
    // The reference stays valid only until the same thread folds again, so `Hash` reads it at
    // once.
    thread_local std::string key;
    platform::FoldKey(title, key);
    return key;
}

} // namespace

// The handler a member list's change and play-mode events point at. It holds the set weakly: a list that
// outlives the set (or stays after leaving it) notifies nobody.
class TaudioTagListList::ListHook
{
public:
    // The set is reached through a shared cell holding its address; the destructor nulls the cell
    // and drops it, and either one stops a later call.
    explicit ListHook(std::weak_ptr<TaudioTagListList*> set) : set_(std::move(set)) {}
    void operator()(TaudioTagList* list) const
    {
        if (const auto set = set_.lock(); set && *set)
            (*set)->ListChanged(list);
    }
    // Lets `Unhook` clear only handlers that lead to this very set, leaving alone a handler
    // another set put on a list they share.
    bool Of(const TaudioTagListList* set) const
    {
        const auto p = set_.lock();
        return p && *p == set;
    }

private:
    std::weak_ptr<TaudioTagListList*> set_;
};

// Members by case-folded title: an open table of slots at most half full, one slot per member, probed
// linearly. A title's members share a home slot, and a slot is never reused before the table is made
// again, so walking from the home finds them in add order. A slot keeps the title's shared text: a lookup
// by that very text (the groupings look up the names their songs share) compares addresses, any other
// reads the text, and no lookup walks a chain of nodes.
class TaudioTagListList::TtitleTable
{
public:
    // The title's hash, folded as SameText compares.
    static std::size_t Hash(std::string_view title) { return std::hash<std::string_view>{}(Folded(title)); }

    // Files a member newer than every one filed before.
    void Add(const std::string& title, std::size_t hash, const Link& link)
    {
        // The table grows before it would pass half full: with 64 of 128 slots taken, a 65th add
        // gives (64+1)*2 = 130 > 128, so `Grow` runs first. `used_` counts let-go slots too, so
        // these also push a grow, and `Grow` sheds them.
        if ((used_ + 1) * 2 > slots_.size())
            Grow();
        Place(Slot{link.seq, link.list, &title, hash});
        ++used_;
    }
    // Calls take for every member titled like `title` (of that hash) in add order.
    template <class F>
    void Visit(std::string_view title, std::size_t hash, F&& take) const
    {
        if (slots_.empty())
            return;
        // The walk ends at the first free slot, and one always exists since the table is at most
        // half full. Let-go slots keep their title, so a walk passes them rather than stopping
        // short of members placed beyond.
        for (std::size_t at = hash & (slots_.size() - 1); slots_[at].title;
             at = (at + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[at];
            // The stored hash is checked first, so the text is compared only for a true candidate.
            if (slot.list && slot.hash == hash && Same(*slot.title, title))
                take(Link{slot.seq, slot.list});
        }
    }
    // Lets go of the member filed with that add order; its slot stays taken until the table is made again.
    void Remove(std::string_view title, std::uint64_t seq)
    {
        if (slots_.empty())
            return;
        // The title only chooses where the walk starts; the member is picked by its add number,
        // which is unique per entry because each `Insert` and each linked entry takes a new
        // `generation_`.
        const std::size_t hash = Hash(title);
        for (std::size_t at = hash & (slots_.size() - 1); slots_[at].title;
             at = (at + 1) & (slots_.size() - 1))
            if (slots_[at].list && slots_[at].seq == seq) {
                // The slot keeps its title so that later walks still pass through it.
                slots_[at].list = nullptr;
                return;
            }
    }
    // Puts what relink answers (nullptr: keep) in each member's place.
    template <class F>
    void Relink(F&& relink)
    {
        // Walks every slot once rather than looking each member up by title; titles do not change,
        // so homes stay valid.
        for (Slot& slot : slots_)
            if (slot.list)
                if (TaudioTagList* to = relink(slot.list))
                    slot.list = to;
    }

private:
    struct Slot
    {
        std::uint64_t seq = 0;
        TaudioTagList* list = nullptr;      // null for a member let go
        const std::string* title = nullptr; // null for a free slot
        std::size_t hash = 0;
    };
    static bool Same(const std::string& filed, std::string_view title)
    {
        // A lookup passing the member's own shared text matches on address and size alone, without
        // comparing characters.
        return (filed.data() == title.data() && filed.size() == title.size()) ||
               platform::SameText(filed, title);
    }
    void Place(const Slot& slot)
    {
        // Masking with size - 1 needs a power-of-two size, which `Grow` keeps by doubling from 64.
        std::size_t at = slot.hash & (slots_.size() - 1);
        while (slots_[at].title)
            at = (at + 1) & (slots_.size() - 1);
        slots_[at] = slot;
    }
    void Grow()
    {
        std::vector<Slot> live;
        for (const Slot& slot : slots_)
            if (slot.list)
                live.push_back(slot);
        // Placed again in add order, so that equal titles keep it along their walk.
        std::sort(live.begin(), live.end(), [](const Slot& a, const Slot& b) { return a.seq < b.seq; });
        // The new table has at least four slots per live member plus one, so it starts at most a
        // quarter full: 40 live members need 164, giving 256 slots.
        std::size_t size = 64;
        while (size < (live.size() + 1) * 4)
            size *= 2;
        std::vector<Slot>(size).swap(slots_);
        for (const Slot& slot : live)
            Place(slot);
        // Only live members count now; let-go slots are gone.
        used_ = live.size();
    }

    std::vector<Slot> slots_;
    std::size_t used_ = 0; // slots taken, let-go members included
};

TaudioTagListList::TaudioTagListList() = default;

TaudioTagListList::~TaudioTagListList()
{
    // From here `Changed` sends no notice while members are freed.
    destroying_ = true;
    std::vector<TaudioTagList*> doomed;
    if (extras_) {
        // A member list that outlives the set now finds no set through its hook.
        if (extras_->alive)
            *extras_->alive = nullptr;
        extras_->alive.reset();
        doomed.swap(extras_->leftMade);
    }
    // Made lists are always freed, others only when the set owns its objects and holds no links; a
    // list known as a link is never freed here.
    const bool ownsMembers = ownsObjects_ && !linked_;
    for (const Entry& e : index_)
        if (e.made || (ownsMembers && !IsLink(e.list)))
            doomed.push_back(e.list);
    // A list filed twice, or also left made, is deleted once.
    std::sort(doomed.begin(), doomed.end());
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    for (TaudioTagList* list : doomed)
        delete list;
}

void TaudioTagListList::SetActive(bool value)
{
    // Notifies even when the value is unchanged.
    active_ = value;
    DoActiveChanged();
}

void TaudioTagListList::SetListsOwnObjects(bool value)
{
    listsOwnObjects_ = value;
    // Sets the switch on every current member; `Hook` gives it to members added later.
    ForEachMember([value](TaudioTagList* list) { list->SetOwnsObjects(value); });
}

void TaudioTagListList::Add(TaudioTagList* list)
{
    if (!list)
        return;
    // Filed as not made, so `Delete` and `Clear` free it only when the set owns its objects.
    Hook(list);
    Insert(list, false);
    Changed();
}

void TaudioTagListList::Hook(TaudioTagList* list)
{
    // The cell is made once and shared by every hook, so resetting it in the destructor silences
    // all members at once.
    list->SetOwnsObjects(listsOwnObjects_);
    Extras& extras = MakeExtras();
    if (!extras.alive)
        extras.alive = std::make_shared<TaudioTagListList*>(this);
    const ListHook hook(extras.alive);
    list->OnChange = hook;
    list->OnModeChanged = hook;
}

void TaudioTagListList::AddGrouped(TaudioTagList* list)
{
    if (!list)
        return;
    Insert(list, false);
    Changed();
}

void TaudioTagListList::AddCreatedGrouped(std::unique_ptr<TaudioTagList> list)
{
    if (!list)
        return;
    // Filed as made: when it leaves, the set frees it or keeps it in the left-made list until the
    // set goes.
    Insert(list.release(), true);
    Changed();
}

void TaudioTagListList::AddGroupedMembers(std::vector<TnewMember> members)
{
    // The links are known as such before they are members, so that nothing frees them meanwhile.
    std::vector<TaudioTagList*> links;
    for (const TnewMember& m : members)
        if (!m.made && m.link)
            links.push_back(m.link);
    if (!links.empty()) {
        std::vector<TaudioTagList*>& kept = MakeExtras().links;
        kept.insert(kept.end(), links.begin(), links.end());
        // Kept sorted and without duplicates for `IsLink`'s binary search.
        std::sort(kept.begin(), kept.end());
        kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    }
    index_.reserve(index_.size() + members.size());
    for (TnewMember& m : members) {
        if (m.made)
            Insert(m.made.release(), true);
        else if (m.link)
            Insert(m.link, false);
    }
    // One notice for all the members.
    Changed();
}

void TaudioTagListList::AddCreated(std::unique_ptr<TaudioTagList> list)
{
    if (!list)
        return;
    TaudioTagList* raw = list.release();
    Hook(raw);
    Insert(raw, true);
    Changed();
}

void TaudioTagListList::InsertCreated(std::unique_ptr<TaudioTagList> list)
{
    // Neither hooks nor notifies; the caller sends the change notice.
    if (list)
        Insert(list.release(), true);
}

void TaudioTagListList::Insert(TaudioTagList* list, bool made)
{
    // The new add number is larger than any before, as `TtitleTable::Add` requires; the entry
    // joins the unsorted tail until `Materialize`.
    ++generation_;
    Entry e;
    e.title = list->SharedTitle();
    e.list = list;
    e.seq = generation_;
    e.made = made;
    // Without a table nothing is filed here; `HashAll` builds one from all entries when a lookup
    // needs it.
    if (TtitleTable* byKey = ByKey())
        byKey->Add(e.title.Get(), TtitleTable::Hash(e.title.Get()), Link{e.seq, list});
    index_.push_back(std::move(e));
}

TaudioTagListList::Extras& TaudioTagListList::MakeExtras() const
{
    if (!extras_)
        extras_ = std::make_unique<Extras>();
    return *extras_;
}

void TaudioTagListList::TrimExtras() const
{
    // Frees the extras once none of their parts holds anything.
    if (extras_ && !extras_->byKey && extras_->links.empty() && extras_->leftMade.empty() && !extras_->alive)
        extras_.reset();
}

void TaudioTagListList::HashAll() const
{
    std::vector<const Entry*> all;
    all.reserve(index_.size());
    for (const Entry& e : index_)
        all.push_back(&e);
    // `index_` may be in title order; the table needs members in add order, so they are sorted by
    // add number first.
    std::sort(all.begin(), all.end(), [](const Entry* a, const Entry* b) { return a->seq < b->seq; });
    auto byKey = std::make_unique<TtitleTable>();
    for (const Entry* e : all)
        byKey->Add(e->title.Get(), TtitleTable::Hash(e->title.Get()), Link{e->seq, e->list});
    MakeExtras().byKey = std::move(byKey);
}

void TaudioTagListList::LinkMembersOf(const TaudioTagListList& source)
{
    // The set is emptied first, and the source sorted, so the links copy its title order.
    Clear();
    source.Materialize();
    ++generation_;
    // Marks the members as the source's: `Clear` and the destructor free none of them.
    linked_ = true;
    index_.reserve(source.index_.size());
    for (const Entry& e : source.index_) {
        Entry& link = index_.emplace_back();
        link.title = e.title;
        link.list = e.list;
        link.seq = ++generation_;
    }
    // The copied entries are already in order, so nothing is left to merge.
    sorted_ = static_cast<std::uint32_t>(index_.size());
}

void TaudioTagListList::ReplaceByLinks(const std::unordered_map<TaudioTagList*, TaudioTagList*>& links)
{
    if (links.empty())
        return;
    // One pass over the entries (and the title table) for every replacement at once.
    struct Replaced
    {
        TaudioTagList* member;
        TaudioTagList* link;
        bool made;
    };
    std::vector<Replaced> replaced;
    for (Entry& e : index_) {
        if (IsLink(e.list))
            continue;
        const auto it = links.find(e.list);
        // Members missing from the map, mapped to null or to themselves stay.
        if (it == links.end() || !it->second || it->second == e.list)
            continue;
        replaced.push_back(Replaced{e.list, it->second, e.made != 0});
        e.list = it->second;
        e.made = false;
    }
    if (replaced.empty())
        return;
    // One record per member (a list filed twice has two entries); made when either entry says so.
    std::sort(replaced.begin(), replaced.end(), [](const Replaced& a, const Replaced& b) {
        // For a list filed twice, the made record sorts first, so the `unique` below keeps it.
        return a.member < b.member || (a.member == b.member && a.made > b.made);
    });
    replaced.erase(std::unique(replaced.begin(), replaced.end(),
                               [](const Replaced& a, const Replaced& b) { return a.member == b.member; }),
                   replaced.end());
    const auto replacement = [&replaced](const TaudioTagList* member) -> const Replaced* {
        const auto it =
            std::lower_bound(replaced.begin(), replaced.end(), member,
                             [](const Replaced& r, const TaudioTagList* m) { return r.member < m; });
        return it != replaced.end() && it->member == member ? &*it : nullptr;
    };
    // The table is updated in place; titles are unchanged, so every slot keeps its home.
    if (TtitleTable* byKey = ByKey())
        byKey->Relink([&replacement](const TaudioTagList* list) -> TaudioTagList* {
            const Replaced* r = replacement(list);
            return r ? r->link : nullptr;
        });
    ++generation_;
    std::vector<TaudioTagList*>& kept = MakeExtras().links;
    for (const Replaced& r : replaced)
        kept.push_back(r.link);
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    for (const Replaced& r : replaced) {
        // A replaced member is freed when the set owns its objects, made it, or keeps it as left
        // made; otherwise it only loses this set's handlers and stays its owner's.
        if (ownsObjects_ || r.made || IsLeftMade(r.member))
            Free(r.member);
        else
            Unhook(r.member);
    }
    Changed();
}

bool TaudioTagListList::IsLink(const TaudioTagList* list) const
{
    return extras_ && std::binary_search(extras_->links.begin(), extras_->links.end(), list);
}

bool TaudioTagListList::IsLeftMade(const TaudioTagList* list) const
{
    return extras_ &&
           std::find(extras_->leftMade.begin(), extras_->leftMade.end(), list) != extras_->leftMade.end();
}

void TaudioTagListList::Materialize() const
{
    const std::size_t count = index_.size();
    // Entries before `sorted_` are already in order; the others were appended since.
    if (sorted_ == count)
        return;
    // Titles in the locale's order; among equal titles the newer first. The new lists are ranked once
    // among themselves, then merged into the sorted part.
    const auto fresh = index_.begin() + static_cast<std::ptrdiff_t>(sorted_);
    const std::size_t added = count - sorted_;
    std::vector<Entry> sorted;
    {
        std::vector<std::string_view> titles;
        titles.reserve(added);
        for (auto it = fresh; it != index_.end(); ++it)
            titles.push_back(it->list->Title());
        const std::vector<std::uint32_t> ranks = platform::TextOrderRanks(titles);
        std::vector<std::size_t> order(added);
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            // Among equal titles the newer entry comes first: fresh titles ranked equal are placed
            // by descending add number.
            return ranks[a] < ranks[b] || (ranks[a] == ranks[b] && fresh[a].seq > fresh[b].seq);
        });
        sorted.reserve(sorted_ == 0 ? added : count);
        for (const std::size_t i : order)
            sorted.push_back(std::move(fresh[static_cast<std::ptrdiff_t>(i)]));
    }
    // The two runs are merged with the same rule, comparing texts directly because the ranks hold
    // only the fresh titles.
    if (sorted_ > 0) {
        const auto before = [](const Entry& a, const Entry& b) {
            const int c = platform::CompareText(a.list->Title(), b.list->Title());
            return c < 0 || (c == 0 && a.seq > b.seq);
        };
        std::vector<Entry> merged;
        merged.reserve(count);
        std::merge(std::make_move_iterator(sorted.begin()), std::make_move_iterator(sorted.end()),
                   std::make_move_iterator(index_.begin()), std::make_move_iterator(fresh),
                   std::back_inserter(merged), before);
        sorted.swap(merged);
    }
    // The moved-from entries are discarded with the old vector.
    index_.swap(sorted);
    sorted_ = static_cast<std::uint32_t>(index_.size());
}

void TaudioTagListList::Unlink(const Entry& entry)
{
    ++generation_;
    if (TtitleTable* byKey = ByKey())
        byKey->Remove(entry.title.Get(), entry.seq);
}

void TaudioTagListList::Unhook(TaudioTagList* list) const
{
    if (const auto* hook = list->OnChange.target<ListHook>(); hook && hook->Of(this))
        list->OnChange = nullptr;
    if (const auto* hook = list->OnModeChanged.target<ListHook>(); hook && hook->Of(this))
        list->OnModeChanged = nullptr;
}

void TaudioTagListList::Free(TaudioTagList* list)
{
    if (extras_)
        std::erase(extras_->leftMade, list);
    delete list;
}

void TaudioTagListList::KeepMade(TaudioTagList* list)
{
    MakeExtras().leftMade.push_back(list);
}

bool TaudioTagListList::Contains(const TaudioTagList* list) const
{
    const auto same = [list](const Entry& e) { return e.list == list; };
    return std::any_of(index_.begin(), index_.end(), same);
}

void TaudioTagListList::Delete(int i)
{
    if (i < 0 || i >= GetCount())
        return;
    // Sorted first so that `i` counts in title order.
    Materialize();
    const Entry entry = std::move(index_[static_cast<std::size_t>(i)]);
    index_.erase(index_.begin() + i);
    // Erasing keeps the order, so the whole index stays sorted.
    sorted_ = static_cast<std::uint32_t>(index_.size());
    Unlink(entry);
    // A list filed twice stays while one of its entries is left.
    if (!Contains(entry.list)) {
        // A link is dropped from the link list, never freed; if the set had made it, it waits in
        // the left-made list.
        if (IsLink(entry.list)) {
            std::erase(extras_->links, entry.list);
            if (entry.made)
                KeepMade(entry.list);
        } else if (ownsObjects_ && !linked_) {
            // The set owns its objects and holds no links, so the list is freed.
            Free(entry.list);
        } else {
            // Otherwise the list loses this set's handlers and is kept if the set made it.
            Unhook(entry.list);
            if (entry.made)
                KeepMade(entry.list);
        }
    } else if (entry.made) {
        // The entry left says it now.
        for (Entry& e : index_)
            if (e.list == entry.list) {
                // The made mark passes to the remaining entry, so the list is still freed or kept
                // when that entry goes.
                e.made = true;
                break;
            }
    }
    Changed();
}

void TaudioTagListList::Remove(TaudioTagList* list)
{
    const int i = IndexOf(list);
    if (i >= 0)
        Delete(i);
}

void TaudioTagListList::Clear()
{
    // Opened so that the whole clear sends one notice at the end.
    BeginUpdate();
    Materialize();
    std::vector<Entry> old;
    old.swap(index_);
    sorted_ = 0;
    // Dropped with the entries; the next lookup past `kSmallSet` members builds a new one.
    if (extras_)
        extras_->byKey.reset();
    ++generation_;
    // Each list once, with whether the set made it; the made ones it does not free stay until it goes.
    std::vector<std::pair<TaudioTagList*, bool>> lists;
    lists.reserve(old.size());
    for (const Entry& e : old)
        lists.emplace_back(e.list, e.made != 0);
    old.clear();
    std::sort(lists.begin(), lists.end(), [](const auto& a, const auto& b) {
        return a.first < b.first || (a.first == b.first && a.second > b.second);
    });
    lists.erase(std::unique(lists.begin(), lists.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; }),
                lists.end());
    if (linked_) {
        // Links only: the lists are their own set's.
        linked_ = false;
        for (const auto& [list, made] : lists)
            if (made)
                KeepMade(list);
        EndUpdate();
        return;
    }
    for (const auto& [list, made] : lists) {
        // Owned lists that are not links are freed; links keep their handlers, which belong to
        // their own set.
        if (!IsLink(list) && ownsObjects_) {
            Free(list);
            continue;
        }
        if (!IsLink(list))
            Unhook(list);
        if (made)
            KeepMade(list);
    }
    // The link list is emptied, so lists filed later are not taken for links.
    if (extras_)
        extras_->links.clear();
    EndUpdate();
}

void TaudioTagListList::Changed()
{
    // Inside an update, or while the set is being destroyed, nothing is sent; the closing
    // `EndUpdate` sends one notice.
    if (updateCount_ == 0 && !destroying_)
        DoChange();
}

void TaudioTagListList::DoChange()
{
    if (OnChange)
        OnChange(this);
}

void TaudioTagListList::EndUpdate()
{
    // An extra `EndUpdate` with no update open does nothing.
    if (updateCount_ > 0 && --updateCount_ == 0) {
        // Lookups come in runs while a set fills (a grouping looks a title up for every song); once the
        // set is whole the table would only hold room.
        if (extras_) {
            extras_->byKey.reset();
            TrimExtras();
        }
        Changed();
    }
}

TaudioTagList* TaudioTagListList::GetItem(int i) const
{
    if (i < 0 || i >= GetCount())
        return nullptr;
    Materialize();
    return index_[static_cast<std::size_t>(i)].list;
}

std::span<const TaudioTagListList::Link> TaudioTagListList::Chain(std::string_view title, SmallChain& small,
                                                                  std::vector<Link>& more) const
{
    // Past `kSmallSet` members the table is built for this and later lookups; a smaller set is
    // scanned.
    if (!ByKey() && GetCount() > kSmallSet)
        HashAll();
    std::size_t n = 0;
    const auto take = [&](const Link& link) {
        // The first matches go into the caller's fixed buffer; on overflow the buffer is copied
        // into `more`, and matches go on there.
        if (n < small.size()) {
            small[n++] = link;
            return;
        }
        if (more.empty())
            more.assign(small.begin(), small.end());
        more.push_back(link);
    };
    if (const TtitleTable* byKey = ByKey()) {
        byKey->Visit(title, TtitleTable::Hash(title), take);
        // The table yields members in add order, oldest first.
        return more.empty() ? std::span<const Link>(small.data(), n) : std::span<const Link>(more);
    }
    // At most kSmallSet members here.
    for (const Entry& e : index_)
        if (platform::SameText(e.title.Get(), title))
            take(Link{e.seq, e.list});
    // A scan meets members in index order, so they are sorted by add number to match what the
    // table yields.
    std::sort(small.begin(), small.begin() + static_cast<std::ptrdiff_t>(n),
              [](const Link& a, const Link& b) { return a.seq < b.seq; });
    return std::span<const Link>(small.data(), n);
}

TaudioTagList* TaudioTagListList::Find(std::string_view title) const
{
    if (!ByKey() && GetCount() > kSmallSet)
        HashAll();
    if (const TtitleTable* byKey = ByKey()) {
        // The newest of the title stands first.
        TaudioTagList* found = nullptr;
        // The visit runs oldest to newest, so the last member seen is the newest of the title.
        byKey->Visit(title, TtitleTable::Hash(title), [&found](const Link& link) { found = link.list; });
        return found;
    }
    SmallChain small;
    std::vector<Link> more;
    const std::span<const Link> chain = Chain(title, small, more);
    // The chain is in add order, so its last link is the newest member.
    return chain.empty() ? nullptr : chain.back().list;
}

int TaudioTagListList::IndexOf(const TaudioTagList* list) const
{
    if (!list)
        return -1;
    // The position counts in title order; answers -1 for null or a list not in the set.
    Materialize();
    for (std::size_t i = 0; i < index_.size(); ++i)
        if (index_[i].list == list)
            return static_cast<int>(i);
    return -1;
}

TaudioTagList* TaudioTagListList::FindListOf(const TaudioTag* tag) const
{
    // Answers the first member in title order that holds the song, or nullptr.
    Materialize();
    for (const Entry& e : index_)
        if (e.list->IndexOf(tag) >= 0)
            return e.list;
    return nullptr;
}

void TaudioTagListList::Rename(TaudioTagList* list, std::string title)
{
    if (!list)
        return;
    // The title is set before refiling, so `Insert` files the list under its new shared title; a
    // list that is not a member is only retitled.
    list->SetTitle(std::move(title));
    const int i = IndexOf(list);
    if (i < 0)
        return;
    const Entry entry = std::move(index_[static_cast<std::size_t>(i)]);
    index_.erase(index_.begin() + i);
    sorted_ = static_cast<std::uint32_t>(index_.size());
    Unlink(entry);
    Hook(list);
    // Refiled as a new entry with a new add number, keeping its made mark.
    Insert(list, entry.made != 0);
    Changed();
}

void TaudioTagListList::GetNames(TStringList<TaudioTagList>& strings) const
{
    Materialize();
    // Bracketed so the string list sends one notice for the refill.
    strings.BeginUpdate();
    strings.Clear();
    for (const Entry& e : index_)
        strings.AddObject(e.list->Title(), e.list);
    strings.EndUpdate();
}

int TaudioTagListList::TotalSongs() const
{
    int total = 0;
    ForEachMember([&total](const TaudioTagList* list) { total += list->GetCount(); });
    return total;
}

std::int64_t TaudioTagListList::TotalDuration() const
{
    std::int64_t total = 0;
    ForEachMember([&total](const TaudioTagList* list) { total += list->TotalDuration(); });
    return total;
}

void TaudioTagListList::DoActiveChanged()
{
    if (OnActiveChanged)
        OnActiveChanged(this);
}

void TaudioTagListList::ListChanged(TaudioTagList* list)
{
    DoPlaylistChange(list);
}

void TaudioTagListList::DoPlaylistChange(TaudioTagList* list)
{
    if (OnPlaylistChange)
        OnPlaylistChange(this, list);
}

bool TaudioTagListList::LoadFromFile(const std::string& fileName, bool append)
{
    // Nested updates make the clear and all the loaded lists send one notice; a missing or
    // unopenable file answers false.
    BeginUpdate();
    if (!append)
        Clear();
    bool result = false;
    if (FileExistsNoError(fileName)) {
        if (const std::unique_ptr<TstreamReader> stream = TstreamReader::OpenFile(fileName))
            result = LoadFromStream(*stream);
    }
    EndUpdate();
    return result;
}

bool TaudioTagListList::LoadFromStream(TstreamReader& stream)
{
    BeginUpdate();
    bool result = false;
    try {
        char magic[4];
        stream.ReadBuffer(magic, 4);
        if (std::memcmp(magic, kListListMagic, 4) == 0) {
            const std::int32_t count = stream.ReadInt32();
            // No lists is a good file (an empty stacker saved); a negative count is a damaged one.
            result = count == 0;
            // Each list is checked as it loads. A list that fails stops the load and answers
            // false, but the lists loaded before it stay in the set.
            for (std::int32_t k = 0; k < count; ++k) {
                auto list = std::make_unique<TaudioTagList>();
                if (!list->LoadFromStream(stream)) {
                    result = false;
                    break;
                }
                AddCreated(std::move(list));
                result = true;
            }
        }
    } catch (const std::exception&) {
        // A read error counts as a damaged file; lists loaded before it stay.
        result = false;
    }
    EndUpdate();
    return result;
}

void TaudioTagListList::SaveToFile(const std::string& fileName) const
{
    TstreamWriter stream;
    // The whole stream is built in memory first, then handed to `platform::WriteFileAtomically` in
    // one piece; its result is not checked.
    SaveToStream(stream);
    platform::WriteFileAtomically(fileName, stream.Bytes());
}

void TaudioTagListList::SaveToStream(TstreamWriter& stream) const
{
    Materialize();
    stream.WriteBuffer(kListListMagic, 4);
    // The count, then each list in title order, as `LoadFromStream` reads them back.
    stream.WriteInt32(static_cast<std::int32_t>(index_.size()));
    for (const Entry& e : index_)
        e.list->SaveToStream(stream);
}

TtreeNode AddListTreeNode(TaudioTagList* list, TtreeSink& tree, TtreeNode parent)
{
    // A null list adds nothing and answers an empty node.
    if (!list)
        return {};
    return tree.AddChild(parent, list->Title(), list, list->Kind());
}

std::string GetListCoverFile(const TaudioTagList& list, const std::string& coverFolder)
{
    // The cover is looked up from the list's first song; an empty list answers an empty string.
    const TaudioTag* first = list.GetItem(0);
    return first ? FindCoverFile(*first, coverFolder) : std::string();
}
