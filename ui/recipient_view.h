// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <memory>
#include <optional>

#include "latest_job.h"
#include "lines/loaded_lines.h"
#include "output/recipient_list.h"
#include "settings/import_settings.h"

class QAbstractItemModel;
class QTabBar;
class QTableView;

namespace rezizeza::ui {

class RecipientModel;

// The two views of the list: "Datei", the lines as read, and "Empfänger", the records as a
// save writes them and the lines it leaves out. The recipients are worked out off the window's
// thread, by the save's own code, and only while their view is shown.
class RecipientView : public QObject {
  public:
    RecipientView(QTabBar& tabs, QTableView& list, QAbstractItemModel& preview,
                  const LoadedLines& loaded);

    // The settings changed or the lines were read: the view, when shown, follows them.
    void refresh(const ImportSettings& settings);
    // Returns once nothing reads the lines any more; the view empties until the next refresh.
    void stopReading();
    bool showsRecipients() const;

  private:
    void showTab(int tab);
    void request();

    QTabBar& tabs_;
    QTableView& list_;
    QAbstractItemModel& preview_;
    const LoadedLines& loaded_;
    RecipientModel* model_;
    std::optional<ImportSettings> settings_;  // of the last refresh
    LatestJob<std::shared_ptr<const RecipientList>> job_;
};

}  // namespace rezizeza::ui
