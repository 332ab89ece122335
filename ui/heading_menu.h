// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

#include "settings/import_settings.h"
#include "settings/setting_fields.h"

class QMenu;
class QWidget;

namespace rezizeza::ui {

// Gives a column setting a new text, as if the user had typed it into its field.
using SetColumnText = std::function<void(Setting, const QString&)>;

// The menu of a preview column's heading (`column` counted from 1): the fields a column can
// feed, the client fields first, those it feeds now checked, and "Keinem Feld", which empties
// the fields that name it. It deletes itself once closed.
QMenu* makeHeadingMenu(int column, const ImportSettings& settings, const SetColumnText& setText,
                       QWidget* parent);

}  // namespace rezizeza::ui
