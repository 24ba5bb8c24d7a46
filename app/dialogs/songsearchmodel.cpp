/*
 * Backs a list view with the line numbers a search found in a TsongSearchIndex, and builds each
 * row's text through the index when it is asked for. The model follows the index it last searched:
 * SetIndex moves the follow registration, and the destructor drops it.
 */
#include "app/dialogs/songsearchmodel.h"

#include "platform/qtstring.h"

TsongSearchModel::~TsongSearchModel()
{
    // Unfollows so the index no longer calls back into this model.
    SetIndex(nullptr);
}

void TsongSearchModel::SetIndex(const TsongSearchIndex* index)
{
    // Returning here keeps a repeated index from being followed twice.
    if (index_ == index)
        return;
    if (index_ != nullptr)
        index_->Unfollow(this);
    index_ = index;
    if (index_ != nullptr)
        index_->Follow(this);
}

void TsongSearchModel::Search(const TsongSearchIndex* index, TsongSearchIndex::Tby by, std::string_view text)
{
    // Found before the reset begins: a search that fails leaves the view as it was, not halfway reset.
    std::vector<std::uint32_t> found;
    if (index != nullptr)
        index->Find(by, text, found);
    beginResetModel();
    SetIndex(index);
    by_ = by;
    rows_.swap(found);
    endResetModel();
}

void TsongSearchModel::SearchIndexGoing()
{
    // The index has already let this model go.
    beginResetModel();
    index_ = nullptr;
    rows_.clear();
    endResetModel();
}

TaudioTag* TsongSearchModel::Song(int row) const
{
    // rows_ is empty whenever index_ is null, so this range check also guards the dereference of
    // index_.
    if (row < 0 || row >= rowCount())
        return nullptr;
    return index_->Lines(by_).Song(rows_[static_cast<std::size_t>(row)]);
}

std::string TsongSearchModel::Line(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return index_->Lines(by_).Line(rows_[static_cast<std::size_t>(row)]);
}

int TsongSearchModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant TsongSearchModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return platform::ToQString(Line(index.row()));
}
