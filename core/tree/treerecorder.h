#pragma once

#include "core/util/treesink.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A part of a tree fill written down instead of made, to be replayed into the view later: the nodes it adds
// get handles of its own (told apart from the view's by their size), and the fill's progress steps are kept
// among the node operations. Parts recorded on other threads and replayed in order give the view and the
// progress handler the same operations and steps, in the same order, as one fill made directly.
class TtreeRecorder : public TtreeSink
{
public:
    // Handles from here up are the recorder's own nodes; the view's handles stay below.
    static constexpr std::int32_t kFirstOwn = 1 << 30;

    using StepFunction = std::function<void(int index, int count, const std::string& comment)>;

    // The bracket is the view's, which the replay runs inside.
    void BeginUpdate() override {}
    void EndUpdate() override {}
    void Clear() override;
    TtreeNode AddChild(TtreeNode parent, std::string_view text, TaudioTagList* data,
                       TtreeNodeKind kind) override;
    void SetText(TtreeNode node, std::string_view text) override;
    void SetData(TtreeNode node, TaudioTagList* data, TtreeNodeKind kind) override;
    void DeleteChildren(TtreeNode node) override;

    // A progress step at this point of the fill.
    void Step(int index, int count, const std::string& comment);

    // The nodes added and the bytes of their texts, for TtreeSink::Reserve.
    std::size_t NodeCount() const { return static_cast<std::size_t>(added_); }
    std::size_t TextBytes() const { return texts_.size(); }

    // Makes the recorded operations in view and hands each step to step, in the order recorded.
    void Replay(TtreeSink& view, const StepFunction& step);
    // The view's handle of a node: one of the recorder's own once replayed (null before), any other as is.
    TtreeNode Resolve(TtreeNode node) const;

private:
    enum class Toperation : std::uint8_t
    {
        Add,
        SetText,
        SetData,
        DeleteChildren,
        Clear,
        Step,
    };
    struct Trecord
    {
        TaudioTagList* data = nullptr; // link
        // The text's range; a step's comment by number.
        std::uint32_t textStart = 0;
        std::uint32_t textSize = 0;
        // The node (an added node's parent), or a step's index.
        std::int32_t node = -1;
        // A step's count.
        std::int32_t count = 0;
        TtreeNodeKind kind = tnkNone;
        Toperation operation = Toperation::Add;
    };

    void Record(Toperation operation, TtreeNode node, std::string_view text, TaudioTagList* data,
                TtreeNodeKind kind);
    std::string_view Text(const Trecord& record) const;

    std::vector<Trecord> records_;
    std::string texts_;
    // The steps' comments, each kept once for a run of steps telling the same.
    std::vector<std::string> comments_;
    std::int32_t added_ = 0;
    // The view's handle of each own node, by own number, once replayed.
    std::vector<TtreeNode> made_;
};
