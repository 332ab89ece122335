// SPDX-License-Identifier: GPL-3.0-or-later
#include "recipient_model.h"

#include <QApplication>
#include <QPalette>
#include <array>
#include <climits>

#include "messages.h"
#include "output/account_check.h"
#include "preview_model.h"

namespace rezizeza::ui {
namespace {

// The record's fields after "CLIENT", and the bank's name after the BLZ.
enum Column { kName, kKonto, kBlz, kBank, kStrasse, kOrt, kKommentar, kZweck, kColumns };
// Headings in the order of the Column enum, which indexes them.
constexpr std::array<const char*, kColumns> kHeadings = {
    "Name", "Kontonummer", "BLZ", "Bank", "Straße", "Ort", "Kommentar", "Verwendungszweck"};

// The record's field shown in a column; the bank has none.
int fieldOf(int column) { return column < kBank ? column + 1 : column; }

// Returns the tab-separated field at position `field`, counting from 0. A record with fewer fields
// gives an empty view. For example, for "CLIENT\tMeier\t123", field 1 is "Meier" and field 3 is
// empty.
std::string_view fieldAt(std::string_view record, int field) {
    for (; field > 0; --field) {
        const std::size_t tab = record.find('\t');
        if (tab == std::string_view::npos) return {};
        record.remove_prefix(tab + 1);
    }
    return record.substr(0, record.find('\t'));
}

}  // namespace

RecipientModel::RecipientModel(const LoadedLines& loaded, QObject* parent)
    : QAbstractTableModel(parent), loaded_(loaded) {}

// The records come first, followed by the left-out lines as further rows. The sum is capped at
// INT_MAX.
int RecipientModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !list_) return 0;
    const std::size_t rows = list_->size() + list_->leftOut.size();
    return rows > INT_MAX ? INT_MAX : static_cast<int>(rows);
}

int RecipientModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

// Rows past the records index the left-out lines. For example, with 10 records and 3 lines left
// out, row 12 shows leftOut[2].
QVariant RecipientModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !list_) return {};
    const auto row = static_cast<std::size_t>(index.row());
    if (row < list_->size()) return recordData(row, index.column(), role);
    const std::size_t leftOut = row - list_->size();
    if (leftOut >= list_->leftOut.size()) return {};
    return leftOutData(list_->leftOut[leftOut], index.column(), role);
}

QVariant RecipientModel::recordData(std::size_t record, int column, int role) const {
    // Records answer only display and tooltip. An empty field gives no tooltip, and the bank
    // column is looked up from the BLZ field, staying empty when the bank is unknown.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    const std::string_view text = list_->record(record);
    if (column != kBank) {
        const QString cell = fromMacRoman(fieldAt(text, fieldOf(column)));
        return role == Qt::ToolTipRole && cell.isEmpty() ? QVariant() : QVariant(cell);
    }
    const auto name = bankNameOf(fieldAt(text, fieldOf(kBlz)));
    return name ? QVariant(QString::fromStdString(*name)) : QVariant();
}

QVariant RecipientModel::leftOutData(const LeftOutRow& row, int column, int role) const {
    // The whole row of a left-out line is greyed, but only the name column carries text.
    if (role == Qt::ForegroundRole) {
        return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    }
    if (column != kName) return {};
    if (role == Qt::DisplayRole) {
        return QString::fromStdString("Ausgelassen: " + leftOutReasonText(row.reason));
    }
    // The line itself, so that the user sees what was left out without switching views.
    if (role == Qt::ToolTipRole && row.line < loaded_.zeilen.size()) {
        // The line is cut to the preview's cell limit, without an ellipsis. The guard above keeps
        // a line number outside the loaded lines from being read.
        return fromMacRoman(loaded_.zeilen[row.line].substr(0, PreviewModel::kCellCharacters));
    }
    return {};
}

// Vertical headings number the records from 1. A left-out line shows its 1-based line in the file,
// so index 41 gives "Zeile 42".
QVariant RecipientModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) {
        return section >= 0 && section < kColumns ? QString::fromUtf8(kHeadings[section])
                                                  : QVariant();
    }
    if (!list_ || section < 0) return {};
    const auto row = static_cast<std::size_t>(section);
    if (row < list_->size()) return QString::number(section + 1);
    const std::size_t leftOut = row - list_->size();
    if (leftOut >= list_->leftOut.size()) return {};
    return QStringLiteral("Zeile %1").arg(list_->leftOut[leftOut].line + 1);
}

// A null list empties the view, since rowCount then returns 0.
void RecipientModel::setList(std::shared_ptr<const RecipientList> list) {
    beginResetModel();
    list_ = std::move(list);
    endResetModel();
}

}  // namespace rezizeza::ui
