// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <memory>

#include "lines/loaded_lines.h"
#include "output/recipient_list.h"

namespace rezizeza::ui {

// The "Empfänger" view: the records exactly as a save writes them, each with its bank's name
// where the bank data know it, then every line left out with its line number and reason.
// Cells are cut from the records only when the view asks for them.
class RecipientModel : public QAbstractTableModel {
  public:
    explicit RecipientModel(const LoadedLines& loaded, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // A new list from the save's own code; none empties the view (the lines are changing).
    void setList(std::shared_ptr<const RecipientList> list);

  private:
    QVariant recordData(std::size_t record, int column, int role) const;
    QVariant leftOutData(const LeftOutRow& row, int column, int role) const;

    const LoadedLines& loaded_;
    std::shared_ptr<const RecipientList> list_;
};

}  // namespace rezizeza::ui
