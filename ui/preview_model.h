// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <string_view>

#include "input/preview_table.h"
#include "lines/loaded_lines.h"

namespace rezizeza::ui {

// Mac OS Roman bytes as Unicode text.
QString fromMacRoman(std::string_view bytes);

// The preview list over the loaded lines. Lines are split into cells only when the view asks
// for one, so a file of a million lines opens as fast as a small one.
class PreviewModel : public QAbstractTableModel {
  public:
    explicit PreviewModel(const LoadedLines& loaded, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The loaded lines were replaced: the view must forget everything it asked before.
    void reload();

  private:
    PreviewTable table_;
};

}  // namespace rezizeza::ui
