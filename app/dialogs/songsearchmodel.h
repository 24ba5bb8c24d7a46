#pragma once

#include "core/jukebox/songsearchindex.h"

#include <QAbstractListModel>

#include <cstdint>
#include <string_view>
#include <vector>

class TaudioTag;

// The song search's lines as a Qt item model: the line numbers a search found in the library's search
// index, each line's text made when a view asks for it (the rows it shows). Holds no song: the index links
// them, and when it goes (the library rebuilds) the model empties.
class TsongSearchModel : public QAbstractListModel, private TsongSearchIndex::Tfollower
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;
    ~TsongSearchModel() override;

    // The lines of index (none without one) whose key holds text.
    void Search(const TsongSearchIndex* index, TsongSearchIndex::Tby by, std::string_view text);
    // The song of a row (a link into the library); null out of range.
    TaudioTag* Song(int row) const;
    // The line of a row.
    std::string Line(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void SearchIndexGoing() override;
    void SetIndex(const TsongSearchIndex* index);

    const TsongSearchIndex* index_ = nullptr; // link, followed
    TsongSearchIndex::Tby by_ = TsongSearchIndex::Tby::Title;
    std::vector<std::uint32_t> rows_;
};
