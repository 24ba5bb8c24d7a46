/*
 * Writes tree operations into flat arrays instead of making them: each call becomes one fixed-size
 * record, all node texts share one string, and step comments go to their own list. Replay walks
 * the records in order against a real view, mapping each of the recorder's own handles to the
 * view's handle as its Add is replayed, so an operation on an own node works because that node's
 * Add was recorded, and replayed, earlier.
 */
#include "core/tree/treerecorder.h"

void TtreeRecorder::Clear()
{
    Record(Toperation::Clear, TtreeNode{}, {}, nullptr, tnkNone);
}

TtreeNode TtreeRecorder::AddChild(TtreeNode parent, std::string_view text, TaudioTagList* data,
                                  TtreeNodeKind kind)
{
    Record(Toperation::Add, parent, text, data, kind);
    // Own handles count up from kFirstOwn, so the third node added gets kFirstOwn + 2 and, once
    // replayed, maps to made_[2].
    return TtreeNode{kFirstOwn + added_++};
}

void TtreeRecorder::SetText(TtreeNode node, std::string_view text)
{
    Record(Toperation::SetText, node, text, nullptr, tnkNone);
}

void TtreeRecorder::SetData(TtreeNode node, TaudioTagList* data, TtreeNodeKind kind)
{
    Record(Toperation::SetData, node, {}, data, kind);
}

void TtreeRecorder::DeleteChildren(TtreeNode node)
{
    Record(Toperation::DeleteChildren, node, {}, nullptr, tnkNone);
}

void TtreeRecorder::Step(int index, int count, const std::string& comment)
{
    Trecord record;
    record.operation = Toperation::Step;
    // A step reuses the node field for its index and textStart for the number of its comment in
    // comments_, not a byte offset.
    record.node = index;
    record.count = count;
    // Only a change of comment adds an entry, so a long run of steps with one comment keeps a
    // single string.
    if (comments_.empty() || comments_.back() != comment)
        comments_.push_back(comment);
    record.textStart = static_cast<std::uint32_t>(comments_.size() - 1);
    records_.push_back(record);
}

void TtreeRecorder::Record(Toperation operation, TtreeNode node, std::string_view text, TaudioTagList* data,
                           TtreeNodeKind kind)
{
    Trecord record;
    record.operation = operation;
    record.node = node.Id;
    record.data = data;
    record.kind = kind;
    // Each text is appended to the shared buffer and found again by its offset and length.
    record.textStart = static_cast<std::uint32_t>(texts_.size());
    record.textSize = static_cast<std::uint32_t>(text.size());
    texts_.append(text);
    records_.push_back(record);
}

std::string_view TtreeRecorder::Text(const Trecord& record) const
{
    return std::string_view(texts_).substr(record.textStart, record.textSize);
}

TtreeNode TtreeRecorder::Resolve(TtreeNode node) const
{
    if (node.Id < kFirstOwn)
        return node;
    const auto own = static_cast<std::size_t>(node.Id - kFirstOwn);
    // An own node whose Add has not been replayed yet resolves to null.
    return own < made_.size() ? made_[own] : TtreeNode{};
}

void TtreeRecorder::Replay(TtreeSink& view, const StepFunction& step)
{
    // Cleared first, so a second replay maps own handles to the nodes it makes anew.
    made_.clear();
    made_.reserve(static_cast<std::size_t>(added_));
    for (const Trecord& r : records_) {
        const TtreeNode node = Resolve(TtreeNode{r.node});
        switch (r.operation) {
        case Toperation::Add:
            made_.push_back(view.AddChild(node, Text(r), r.data, r.kind));
            break;
        case Toperation::SetText:
            view.SetText(node, Text(r));
            break;
        case Toperation::SetData:
            view.SetData(node, r.data, r.kind);
            break;
        case Toperation::DeleteChildren:
            view.DeleteChildren(node);
            break;
        case Toperation::Clear:
            view.Clear();
            break;
        case Toperation::Step:
            // Without a step function the steps are skipped and only the node operations reach the
            // view.
            if (step)
                step(r.node, r.count, comments_[r.textStart]);
            break;
        }
    }
}
