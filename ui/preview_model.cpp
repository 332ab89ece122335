// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview_model.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <algorithm>
#include <array>
#include <cstdint>

#include "messages.h"
#include "settings/setting_fields.h"
#include "text/mac_roman.h"

namespace rezizeza::ui {
namespace {

// Builds the byte-to-UTF-16 table once, on first use, so that converting a cell costs one lookup
// per byte rather than one call per byte. The language makes the initialisation of this local
// static thread-safe.
const std::array<char16_t, 256>& macRomanTable() {
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (unsigned byte = 0; byte < t.size(); ++byte) {
            // Every Mac OS Roman character lies in the Basic Multilingual Plane.
            t[byte] = static_cast<char16_t>(macRomanToUnicode(static_cast<std::uint8_t>(byte)));
        }
        return t;
    }();
    return table;
}

// Caps a 64-bit count at `limit`. For example, 3,000,000 rows with a limit of 40,000 gives 40,000,
// and a count at or below the limit passes through unchanged. Because the limits start at INT_MAX,
// this also keeps a huge count from overflowing int.
int clampTo(std::int64_t n, int limit) { return n > limit ? limit : static_cast<int>(n); }

QString utf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Writes one output character per input byte. The string is allocated at its full length without
// initialisation, and every position is then filled, so it never grows. An empty view gives an
// empty string.
QString fromMacRoman(std::string_view bytes) {
    const auto& table = macRomanTable();
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) *out++ = QChar(table[static_cast<unsigned char>(byte)]);
    return text;
}

// Only a reference to the loaded lines is kept, so they must outlive the model. The preview table
// is built over the same lines.
PreviewModel::PreviewModel(const LoadedLines& loaded, QObject* parent)
    : QAbstractTableModel(parent), loaded_(loaded), table_(loaded) {}

// Only the top level has rows, as in any flat table. The count is cut to maxRows_, which limitTo
// derives from the height the view can draw.
int PreviewModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return clampTo(static_cast<std::int64_t>(table_.rowCount()), maxRows_);
}

// Before the first read, and after a read that found the separator nowhere, the list keeps
// one column, which then shows each line whole.
int PreviewModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return table_.columnCount() > 0 ? clampTo(table_.columnCount(), maxColumns_) : 1;
}

// Columns are counted from 1 here, as the table counts them. A cell longer than kCellCharacters
// bytes is cut and ends in "…". For example, a 5000-byte cell shows its first 2000 characters and
// the ellipsis.
QString PreviewModel::cellText(std::size_t row, std::int64_t column) const {
    const std::string_view cell = table_.cell(row, column);
    if (cell.size() <= kCellCharacters) return fromMacRoman(cell);
    return fromMacRoman(cell.substr(0, kCellCharacters)) + QChar(u'…');
}

// Remembers one row: the view asks for several roles of each cell in turn, so repeated calls for
// the same row cost one lookup in the fates. Without a summary there is no fate and therefore no
// annotation.
std::optional<RowFate> PreviewModel::fateOf(int row) const {
    if (!fates_) return std::nullopt;
    if (row != lastFateRow_) {
        lastFate_ = fates_->fate(static_cast<std::size_t>(row));
        lastFateRow_ = row;
    }
    return lastFate_;
}

QVariant PreviewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // The session reports a new read after it happened; never read past the current lines.
    if (index.row() >= rowCount() || index.column() >= columnCount()) return {};
    // Display text needs no summary, and the model's 0-based column becomes the table's 1-based
    // one. Every other role depends on the row's fate and returns nothing until setSummary has
    // run.
    if (role == Qt::DisplayRole) {
        return cellText(static_cast<std::size_t>(index.row()), index.column() + 1);
    }
    const std::optional<RowFate> fate = fateOf(index.row());
    if (!fate) return {};
    // fates_ is only ever set together with summary_ (setSummary sets both, dropSummary clears
    // both), so once a fate exists summary_ can be dereferenced.
    const bool header = static_cast<std::size_t>(index.row()) == summary_->headerLine;
    switch (role) {
        case Qt::ForegroundRole:
            // Written rows keep the view's own colour; every other fate is drawn in the disabled
            // text colour.
            if (*fate == RowFate::Written) return {};
            return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
        case Qt::FontRole: {
            // Skipped rows are struck through and the header line is bold. A header line that is
            // also skipped gets both.
            if (*fate != RowFate::Skipped && !header) return {};
            QFont font;
            font.setStrikeOut(*fate == RowFate::Skipped);
            font.setBold(header);
            return font;
        }
        case Qt::ToolTipRole:
        case Qt::AccessibleDescriptionRole: {
            // An empty note gives no tooltip at all, rather than an empty one.
            const std::string note = rowFateNote(*fate, header);
            return note.empty() ? QVariant() : QVariant(utf8(note));
        }
        default:
            return {};
    }
}

// Appends every client field mapped to this 1-based column. For example, section 2 with two fields
// mapped to column 3 gives "<heading> · A, B".
QString PreviewModel::columnHeading(int section) const {
    QString heading = utf8(PreviewTable::heading(section + 1));
    if (!summary_) return heading;
    QStringList fields;
    for (std::size_t k = 0; k < kClientFieldCount; ++k) {
        if (summary_->columnNumbers[k] == section + 1) {
            fields << QString::fromUtf8(clientFields()[k].columnName);
        }
    }
    if (!fields.isEmpty()) heading += u" · " + fields.join(u", ");
    return heading;
}

QVariant PreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        // Line numbers count from 1, so row 0 is labelled "1".
        if (role == Qt::DisplayRole) return QString::number(section + 1);
        // The header line's number is bold and says what it is.
        if (!summary_ || static_cast<std::size_t>(section) != summary_->headerLine) return {};
        if (role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole) {
            return QStringLiteral("Kopfzeile");
        }
        if (role == Qt::FontRole) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    }
    // Before the first read there are no columns, and the single column that shows whole lines
    // gets an empty title.
    if (table_.columnCount() == 0)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    if (role == Qt::DisplayRole) return columnHeading(section);
    // The header line's text of the column says what the column holds.
    if (role == Qt::ToolTipRole && summary_ && summary_->headerLine < table_.rowCount()) {
        // The cell is shortened like any other cell. The guard above keeps a header line beyond
        // the table from being read.
        return cellText(summary_->headerLine, section + 1);
    }
    return {};
}

// This replaces the base search. It looks at no more than kSearchRows rows from the start row and
// wraps to the top only with MatchWrap. For example, with 100 rows, a start at 95 and wrapping, it
// checks rows 95–99 and then 0–94. A negative `hits` means no limit, and every match is a prefix
// test.
QModelIndexList PreviewModel::match(const QModelIndex& start, int role, const QVariant& value,
                                    int hits, Qt::MatchFlags flags) const {
    // The view's keyboard search would otherwise walk every row of a huge file.
    const int rows = rowCount();
    if (!start.isValid() || rows == 0 || value.toString().isEmpty()) return {};
    const QString wanted = value.toString();
    const Qt::CaseSensitivity sensitivity =
        flags & Qt::MatchCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QModelIndexList found;
    const int steps = std::min(rows, kSearchRows);
    for (int step = 0; step < steps && (hits < 0 || found.size() < hits); ++step) {
        int row = start.row() + step;
        if (row >= rows) {
            if (!(flags & Qt::MatchWrap)) break;
            row -= rows;
        }
        const QModelIndex candidate = index(row, start.column());
        if (candidate.data(role).toString().startsWith(wanted, sensitivity)) found << candidate;
    }
    return found;
}

// Nothing changes here, because the table reads the lines itself. The reset makes the view ask
// again for the counts and for every cell.
void PreviewModel::reload() {
    beginResetModel();
    endResetModel();
}

// The row memo is invalidated as well, so a fate from the old summary can never answer for the new
// lines.
void PreviewModel::dropSummary() {
    summary_.reset();
    fates_.reset();
    lastFateRow_ = -1;
}

void PreviewModel::setSummary(const SaveSummary& summary) {
    // The old header line is kept so that its bold mark can be cleared after summary_ is
    // overwritten.
    const std::optional<std::size_t> oldHeader =
        summary_ ? std::optional(summary_->headerLine) : std::nullopt;
    summary_ = summary;
    // New fates from the new summary and the lines; the memo is reset because any row's fate may
    // differ now.
    fates_.emplace(*summary_, loaded_);
    lastFateRow_ = -1;
    const int rows = rowCount();
    const int columns = columnCount();
    // Any visible cell may change its look. With no rows there is no valid range, so no signal is
    // sent.
    if (rows > 0) emit dataChanged(index(0, 0), index(rows - 1, columns - 1));
    emit headerDataChanged(Qt::Horizontal, 0, columns - 1);
    // Only the header line's mark moves; a header view walks every row of a range.
    for (const std::optional<std::size_t> line : {oldHeader, std::optional(summary.headerLine)}) {
        if (line && *line < static_cast<std::size_t>(rows)) {
            emit headerDataChanged(Qt::Vertical, static_cast<int>(*line), static_cast<int>(*line));
        }
    }
}

// Limits the counts so the view never needs more than `pixels`. For example, 1,000,000 pixels with
// 20-pixel rows allows 50,000 rows. A size of zero or less counts as 1. The reset is needed
// because the counts change.
void PreviewModel::limitTo(int pixels, int rowHeight, int columnWidth) {
    beginResetModel();
    maxRows_ = pixels / std::max(rowHeight, 1);
    maxColumns_ = pixels / std::max(columnWidth, 1);
    endResetModel();
}

bool PreviewModel::rowsCut() const {
    // Compares the table's full count, not the capped rowCount, which could never exceed the
    // limit.
    return table_.rowCount() > static_cast<std::size_t>(maxRows_);
}

}  // namespace rezizeza::ui
