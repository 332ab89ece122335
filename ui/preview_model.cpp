// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview_model.h"

#include <array>
#include <climits>
#include <cstdint>

#include "text/mac_roman.h"

namespace rezizeza::ui {
namespace {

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

int clampToInt(std::int64_t n) { return n > INT_MAX ? INT_MAX : static_cast<int>(n); }

}  // namespace

QString fromMacRoman(std::string_view bytes) {
    const auto& table = macRomanTable();
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) *out++ = QChar(table[static_cast<unsigned char>(byte)]);
    return text;
}

PreviewModel::PreviewModel(const LoadedLines& loaded, QObject* parent)
    : QAbstractTableModel(parent), table_(loaded) {}

int PreviewModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return clampToInt(static_cast<std::int64_t>(table_.rowCount()));
}

// Before the first read, and after a read that found the separator nowhere, the list keeps
// one column, which then shows each line whole.
int PreviewModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return table_.columnCount() > 0 ? clampToInt(table_.columnCount()) : 1;
}

QVariant PreviewModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    // The session reports a new read after it happened; never read past the current lines.
    if (index.row() >= rowCount() || index.column() >= columnCount()) return {};
    return fromMacRoman(table_.cell(static_cast<std::size_t>(index.row()), index.column() + 1));
}

QVariant PreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    if (table_.columnCount() == 0) return QString();
    return QString::fromStdString(PreviewTable::heading(section + 1));
}

void PreviewModel::reload() {
    beginResetModel();
    endResetModel();
}

}  // namespace rezizeza::ui
