/*
 * Implements the Qt item model over a tree the core fills through the TtreeSink calls: each node
 * is one Record in records_, and its index in that array is both its handle and the Qt index's
 * internal id. Texts live as ranges of the one texts_ buffer, and children as ranges of children_.
 * Outside an update, each change is announced with row inserts, removals or dataChanged. Inside
 * BeginUpdate/EndUpdate, the first change opens a reset, and the outermost EndUpdate lays the
 * child ranges out again and closes it. Deleting marks records dead rather than removing them, so
 * handles keep their meaning until Clear starts ids again at 0.
 */
#include "treesinkmodel.h"

#include "dragpayload.h"

#include "markup/taggedtext.h"
#include "platform/qtstring.h"

#include <algorithm>

namespace {} // namespace

TtreeSinkModel::TtreeSinkModel(QObject* parent) : QAbstractItemModel(parent) {}

TtreeSinkModel::~TtreeSinkModel() = default;

void TtreeSinkModel::SetCaptionFunction(CaptionFunction function)
{
    caption_ = std::move(function);
    EveryRowChanged();
}

void TtreeSinkModel::SetImageFunction(ImageFunction function)
{
    image_ = std::move(function);
    EveryRowChanged();
}

void TtreeSinkModel::CaptionsChanged()
{
    EveryRowChanged();
}

void TtreeSinkModel::ClearData()
{
    // Records stay alive with their texts and children, so the indexes views hold stay valid; the
    // bump makes drags begun before this refused.
    generation_.Bump();
    for (Record& r : records_) {
        r.data = nullptr;
        r.kind = tnkNone;
    }
    EveryRowChanged();
}

void TtreeSinkModel::EveryRowChanged()
{
    // During a reset, endResetModel refreshes the views anyway, and with no top-level rows there
    // is nothing to repaint.
    if (resetting_ || roots_.empty())
        return;
    // Row contents only: no index moves, so expansion and selection stay.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::NoLayoutChangeHint);
    emit layoutChanged({}, QAbstractItemModel::NoLayoutChangeHint);
}

bool TtreeSinkModel::Batched()
{
    // Outside any update the caller reports its own change row by row. Inside one, only the first
    // change opens the reset, so an update that changes nothing sends no reset at all.
    if (updateCount_ == 0)
        return false;
    if (!resetting_) {
        resetting_ = true;
        beginResetModel();
    }
    return true;
}

void TtreeSinkModel::BeginUpdate()
{
    ++updateCount_;
}

void TtreeSinkModel::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored.
    if (updateCount_ == 0)
        return;
    if (--updateCount_ == 0 && resetting_) {
        resetting_ = false;
        // A library's tree is filled node by node inside one update: the room its arrays grew by goes back.
        if (records_.capacity() - records_.size() > records_.size() / 8)
            records_.shrink_to_fit();
        if (texts_.capacity() - texts_.size() > texts_.size() / 8)
            texts_.shrink_to_fit();
        // Laid out before endResetModel, so the views re-reading the model after the reset find
        // every range current.
        LayOutChildren();
        endResetModel();
    }
}

void TtreeSinkModel::Reserve(std::size_t nodes, std::size_t textBytes)
{
    // The reservation is counted from the current size, so a fill into a non-empty tree still gets
    // room for all it adds.
    records_.reserve(records_.size() + nodes);
    texts_.reserve(texts_.size() + textBytes);
}

void TtreeSinkModel::Clear()
{
    generation_.Bump();
    // Inside an update the reset is already open, so Clear adds no begin/end pair of its own. Ids
    // start again at 0 after this.
    const bool batched = Batched();
    if (!batched)
        beginResetModel();
    records_.clear();
    texts_.clear();
    children_.clear();
    droppedChildren_ = 0;
    childrenStale_ = false;
    roots_.clear();
    liveCount_ = 0;
    if (!batched)
        endResetModel();
}

const TtreeSinkModel::Record* TtreeSinkModel::Find(TtreeNode node) const
{
    // A negative id cast to size_t lies beyond any size, so it misses here too. A dead record
    // answers null, which is how void handles are told apart.
    if (node.IsNull() || static_cast<std::size_t>(node.Id) >= records_.size())
        return nullptr;
    const Record& r = records_[static_cast<std::size_t>(node.Id)];
    return r.alive ? &r : nullptr;
}

TtreeSinkModel::Record* TtreeSinkModel::Find(TtreeNode node)
{
    return const_cast<Record*>(static_cast<const TtreeSinkModel*>(this)->Find(node));
}

std::span<const std::int32_t> TtreeSinkModel::ChildrenOf(TtreeNode node) const
{
    if (node.IsNull())
        return roots_;
    const Record* r = Find(node);
    if (!r || r->childCount == 0)
        return {};
    // Laid out lazily here, which is why the children array and its flags are mutable.
    if (childrenStale_)
        LayOutChildren();
    return {children_.data() + r->firstChild, static_cast<std::size_t>(r->childCount)};
}

void TtreeSinkModel::LayOutChildren() const
{
    // Each live node's range starts where the previous one's ends; a child goes to its row in its parent's.
    auto& records = const_cast<std::vector<Record>&>(records_);
    // Example: node 0 has children 1 and 3, and node 1 has child 2. firstChild comes out as 0, 2,
    // 3, 3, with next = 3. Then 1 goes to 0+0, 2 goes to 2+0 and 3 goes to 0+1, giving [1, 3, 2].
    // Dead nodes get no room and no slot.
    std::size_t next = 0;
    for (Record& r : records)
        if (r.alive) {
            r.firstChild = static_cast<std::int32_t>(next);
            next += static_cast<std::size_t>(r.childCount);
        }
    std::vector<std::int32_t> children(next);
    for (std::size_t id = 0; id < records.size(); ++id) {
        const Record& r = records[id];
        if (r.alive && r.parent >= 0)
            children[static_cast<std::size_t>(records[static_cast<std::size_t>(r.parent)].firstChild +
                                              r.row)] = static_cast<std::int32_t>(id);
    }
    children_.swap(children);
    droppedChildren_ = 0;
    childrenStale_ = false;
}

void TtreeSinkModel::AppendChild(Record& parent, std::int32_t child)
{
    // A range already at the array's end grows in place; an empty one starts at the end.
    const auto end = static_cast<std::size_t>(parent.firstChild + parent.childCount);
    if (parent.childCount > 0 && end != children_.size()) {
        // Not the last range: it moves to the end, leaving its old room dropped.
        if (droppedChildren_ > children_.size() / 2 + 64) {
            // With 1000 handles, this compacts once more than 564 are dropped. Afterwards dropped
            // is 0, so the recursive call copies at most once and never recurses again.
            LayOutChildren();
            AppendChild(parent, child);
            return;
        }
        const auto start = static_cast<std::size_t>(parent.firstChild);
        const std::size_t count = static_cast<std::size_t>(parent.childCount);
        children_.reserve(children_.size() + count + 1);
        for (std::size_t i = 0; i < count; ++i)
            children_.push_back(children_[start + i]);
        droppedChildren_ += count;
        parent.firstChild = static_cast<std::int32_t>(children_.size() - count);
    } else if (parent.childCount == 0) {
        parent.firstChild = static_cast<std::int32_t>(children_.size());
    }
    children_.push_back(child);
    ++parent.childCount;
}

TtreeNode TtreeSinkModel::AddChild(TtreeNode parent, std::string_view text, TaudioTagList* data,
                                   TtreeNodeKind kind)
{
    if (!parent.IsNull() && !Find(parent))
        return {};
    const auto id = static_cast<std::int32_t>(records_.size());
    // The new child's row is the parent's current count, taken before anything is added.
    const int row = parent.IsNull() ? static_cast<int>(roots_.size())
                                    : records_[static_cast<std::size_t>(parent.Id)].childCount;
    // Batched runs before the record is pushed, so any reset begins before the model changes.
    const bool batched = Batched();
    if (!batched)
        beginInsertRows(IndexOf(parent), row, row);
    Record record;
    record.textStart = static_cast<std::uint32_t>(texts_.size());
    // kMaxText is 8,388,607 bytes, the largest value the 23-bit textSize holds.
    record.textSize = static_cast<std::uint32_t>(std::min(text.size(), kMaxText));
    texts_.append(text.substr(0, kMaxText));
    record.data = data;
    record.kind = kind;
    record.parent = parent.Id;
    record.row = row;
    records_.push_back(record);
    if (parent.IsNull()) {
        roots_.push_back(id);
    } else {
        // Looked up again because push_back may have moved the records.
        Record& p = records_[static_cast<std::size_t>(parent.Id)];
        if (batched) {
            // Laid out when the update ends or the children are first asked for.
            ++p.childCount;
            childrenStale_ = true;
        } else {
            // An unbatched append needs current ranges, so a pending batched fill is laid out
            // first.
            if (childrenStale_)
                LayOutChildren();
            AppendChild(p, id);
        }
    }
    ++liveCount_;
    if (!batched) {
        endInsertRows();
        // The parent's caption may count its children, so it is repainted; a top-level node has no
        // parent row to repaint.
        NodeChanged(parent);
    }
    return TtreeNode{id};
}

void TtreeSinkModel::SetText(TtreeNode node, std::string_view text)
{
    Record* r = Find(node);
    if (!r)
        return;
    const bool batched = Batched();
    // The old text's bytes stay in the buffer until Clear; only the range points elsewhere.
    r->textStart = static_cast<std::uint32_t>(texts_.size());
    r->textSize = static_cast<std::uint32_t>(std::min(text.size(), kMaxText));
    texts_.append(text.substr(0, kMaxText));
    if (!batched)
        NodeChanged(node);
}

void TtreeSinkModel::SetData(TtreeNode node, TaudioTagList* data, TtreeNodeKind kind)
{
    Record* r = Find(node);
    if (!r)
        return;
    generation_.Bump();
    const bool batched = Batched();
    r->data = data;
    r->kind = kind;
    if (!batched)
        NodeChanged(node);
}

void TtreeSinkModel::DeleteChildren(TtreeNode node)
{
    Record* r = Find(node);
    if (!r || r->childCount == 0)
        return;
    generation_.Bump();
    const bool batched = Batched();
    if (!batched)
        beginRemoveRows(IndexOf(node), 0, r->childCount - 1);
    // Copied out before childCount is zeroed, and ChildrenOf lays out any stale ranges, so each
    // range read below is current.
    const std::span<const std::int32_t> children = ChildrenOf(node);
    std::vector<std::int32_t> doomed(children.begin(), children.end());
    // The parent's whole range counts as dropped; each descendant's range is added as it is
    // reached, so LayOutChildren can reclaim them.
    droppedChildren_ += doomed.size();
    r->childCount = 0;
    // An explicit stack walks every descendant, so a deep tree needs no recursion.
    while (!doomed.empty()) {
        Record& child = records_[static_cast<std::size_t>(doomed.back())];
        doomed.pop_back();
        if (child.childCount > 0) {
            const auto start = children_.begin() + child.firstChild;
            doomed.insert(doomed.end(), start, start + child.childCount);
            droppedChildren_ += static_cast<std::size_t>(child.childCount);
        }
        // Dead records keep their slot, so no handle is reused before Clear.
        child.alive = false;
        child.data = nullptr;
        child.childCount = 0;
        child.textSize = 0;
        --liveCount_;
    }
    if (!batched) {
        endRemoveRows();
        NodeChanged(node);
    }
}

void TtreeSinkModel::NodeChanged(TtreeNode node)
{
    if (node.IsNull())
        return;
    const QModelIndex index = IndexOf(node);
    emit dataChanged(index, index);
}

bool TtreeSinkModel::IsNode(TtreeNode node) const
{
    return Find(node) != nullptr;
}

std::string_view TtreeSinkModel::Text(TtreeNode node) const
{
    const Record* r = Find(node);
    // The view points into texts_, which any later append may reallocate.
    return r ? std::string_view(texts_).substr(r->textStart, r->textSize) : std::string_view();
}

TaudioTagList* TtreeSinkModel::Data(TtreeNode node) const
{
    const Record* r = Find(node);
    return r ? r->data : nullptr;
}

TtreeNodeKind TtreeSinkModel::Kind(TtreeNode node) const
{
    const Record* r = Find(node);
    return r ? r->kind : tnkNone;
}

TtreeNode TtreeSinkModel::Parent(TtreeNode node) const
{
    const Record* r = Find(node);
    return r ? TtreeNode{r->parent} : TtreeNode{};
}

int TtreeSinkModel::ChildCount(TtreeNode node) const
{
    if (node.IsNull())
        return static_cast<int>(roots_.size());
    const Record* r = Find(node);
    return r ? r->childCount : 0;
}

TtreeNode TtreeSinkModel::Child(TtreeNode node, int row) const
{
    const std::span<const std::int32_t> children = ChildrenOf(node);
    if (row < 0 || static_cast<std::size_t>(row) >= children.size())
        return {};
    return TtreeNode{children[static_cast<std::size_t>(row)]};
}

int TtreeSinkModel::Row(TtreeNode node) const
{
    const Record* r = Find(node);
    return r ? r->row : -1;
}

std::string TtreeSinkModel::Caption(TtreeNode node) const
{
    if (!Find(node))
        return {};
    return caption_ ? caption_(*this, node) : EscapeMarkup(Text(node));
}

TtreeSinkModel::NodeImage TtreeSinkModel::Image(TtreeNode node, NodeState state) const
{
    if (!image_ || !Find(node))
        return {};
    return image_(*this, node, state);
}

TtreeNode TtreeSinkModel::NodeOf(const QModelIndex& index) const
{
    // An index from another model, or one whose node has since died, reads as no node.
    if (!index.isValid() || index.model() != this)
        return {};
    const TtreeNode node{static_cast<std::int32_t>(index.internalId())};
    return Find(node) ? node : TtreeNode{};
}

QModelIndex TtreeSinkModel::IndexOf(TtreeNode node) const
{
    const Record* r = Find(node);
    return r ? createIndex(r->row, 0, static_cast<quintptr>(node.Id)) : QModelIndex();
}

QModelIndex TtreeSinkModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || (parent.isValid() && parent.column() != 0))
        return {};
    const TtreeNode parentNode = NodeOf(parent);
    // A valid parent index for a dead node answers no children rather than the top level.
    if (parent.isValid() && parentNode.IsNull())
        return {};
    const TtreeNode child = Child(parentNode, row);
    return child ? createIndex(row, 0, static_cast<quintptr>(child.Id)) : QModelIndex();
}

QModelIndex TtreeSinkModel::parent(const QModelIndex& child) const
{
    // A root's parent id of -1 finds no record, so its parent comes out as the invalid index Qt
    // uses for the top level.
    return IndexOf(Parent(NodeOf(child)));
}

int TtreeSinkModel::rowCount(const QModelIndex& parent) const
{
    // The invalid index is the top level.
    if (!parent.isValid())
        return static_cast<int>(roots_.size());
    if (parent.column() != 0)
        return 0;
    const TtreeNode node = NodeOf(parent);
    return node ? ChildCount(node) : 0;
}

int TtreeSinkModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool TtreeSinkModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QVariant TtreeSinkModel::data(const QModelIndex& index, int role) const
{
    const TtreeNode node = NodeOf(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        return platform::ToQString(Caption(node));
    }
    case Qt::DecorationRole:
        // Views asking for the decoration get the collapsed, unselected image; the Tinted flag is
        // not passed on here.
        if (image_)
            return image_(*this, node, {}).Picture;
        return {};
    case NodeTextRole: {
        return platform::ToQString(Text(node));
    }
    case NodeDataRole:
        return QVariant::fromValue(reinterpret_cast<quintptr>(Data(node)));
    case NodeKindRole:
        return static_cast<int>(Kind(node));
    default:
        return {};
    }
}

Qt::ItemFlags TtreeSinkModel::flags(const QModelIndex& index) const
{
    if (!NodeOf(index))
        return Qt::NoItemFlags;
    // Not ItemNeverHasChildren: an empty root may be filled later.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList TtreeSinkModel::mimeTypes() const
{
    return {TdragPayload::kMimeType};
}

QMimeData* TtreeSinkModel::mimeData(const QModelIndexList& indexes) const
{
    std::vector<TdragPayload::Node> nodes;
    nodes.reserve(static_cast<std::size_t>(indexes.size()));
    for (const QModelIndex& index : indexes)
        if (const TtreeNode node = NodeOf(index))
            nodes.push_back({node, Kind(node)});
    // The payload carries the current generation, so a drop after the nodes changed can be
    // refused. The caller takes the new object.
    return new TdragPayload(generation_, std::move(nodes));
}
