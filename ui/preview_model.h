// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <climits>
#include <optional>
#include <string_view>

#include "input/preview_table.h"
#include "lines/loaded_lines.h"
#include "output/save_summary.h"

namespace rezizeza::ui {

// Mac OS Roman bytes as Unicode text.
QString fromMacRoman(std::string_view bytes);

// The preview list over the loaded lines. Lines are split into cells only when the view asks
// for one, so a file of a million lines opens as fast as a small one. With a save summary it
// shows what a save does with each line on screen, and which field each column feeds.
class PreviewModel : public QAbstractTableModel {
  public:
    // A cell shows at most this many characters, so that one huge line costs no more.
    static constexpr std::size_t kCellCharacters = 2000;
    // The keyboard search looks at most this many rows ahead.
    static constexpr int kSearchRows = 10000;

    explicit PreviewModel(const LoadedLines& loaded, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                          Qt::MatchFlags flags) const override;

    // The loaded lines were replaced: the view must forget everything it asked before.
    void reload();
    // What a save would do; the annotations follow it.
    void setSummary(const SaveSummary& summary);
    // The lines or their separator are about to change: no annotation until the next summary.
    void dropSummary();
    // The view draws at most `pixels` in each direction, with rows and columns of these sizes.
    void limitTo(int pixels, int rowHeight, int columnWidth);
    // Whether the file has more lines than the list can draw.
    bool rowsCut() const;

  private:
    QString cellText(std::size_t row, std::int64_t column) const;
    QString columnHeading(int section) const;

    std::optional<RowFate> fateOf(int row) const;

    const LoadedLines& loaded_;
    PreviewTable table_;
    std::optional<SaveSummary> summary_;
    mutable std::optional<RowFates> fates_;
    // Every role of every cell asks; the row asked last is answered from here.
    mutable int lastFateRow_ = -1;
    mutable RowFate lastFate_ = RowFate::Written;
    int maxRows_ = INT_MAX;
    int maxColumns_ = INT_MAX;
};

}  // namespace rezizeza::ui
