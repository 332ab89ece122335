// SPDX-License-Identifier: GPL-3.0-or-later
#include "recipient_view.h"

#include <QHeaderView>
#include <QTabBar>
#include <QTableView>
#include <algorithm>

#include "recipient_model.h"

namespace rezizeza::ui {
namespace {

// The tab indices follow the order of the addTab calls in the constructor.
enum Tab { kDatei, kEmpfaenger };
constexpr int kReasonWidth = 320;

}  // namespace

// The model has this object as its parent and is deleted with it. A result that is null or was
// stopped is dropped, so a partial list is never shown.
RecipientView::RecipientView(QTabBar& tabs, QTableView& list, QAbstractItemModel& preview,
                             const LoadedLines& loaded)
    : tabs_(tabs),
      list_(list),
      preview_(preview),
      loaded_(loaded),
      model_(new RecipientModel(loaded, this)),
      job_([this](const std::shared_ptr<const RecipientList>& recipients) {
          if (recipients && !recipients->stopped) model_->setList(recipients);
      }) {
    tabs_.addTab(QStringLiteral("Datei"));
    tabs_.addTab(QStringLiteral("Empfänger"));
    tabs_.setAccessibleName(QStringLiteral("Ansicht der Liste"));
    tabs_.setAccessibleDescription(QStringLiteral(
        "„Datei“ zeigt die Zeilen der Datei, „Empfänger“ die Empfänger, wie sie gespeichert "
        "werden, und die ausgelassenen Zeilen mit dem Grund"));
    // Both tabs share one table view; switching tabs swaps its model.
    QObject::connect(&tabs_, &QTabBar::currentChanged, this, [this](int tab) { showTab(tab); });
}

bool RecipientView::showsRecipients() const { return tabs_.currentIndex() == kEmpfaenger; }

// The settings are kept even while the tab is hidden, so that showing it later can request with
// them.
void RecipientView::refresh(const ImportSettings& settings) {
    settings_ = settings;
    if (showsRecipients()) request();
}

// The job is stopped before the list is emptied.
void RecipientView::stopReading() {
    job_.stop();
    model_->setList(nullptr);
}

void RecipientView::showTab(int tab) {
    if (tab == kEmpfaenger) {
        list_.setModel(model_);
        // Room for the reason of a line left out, which stands in the name's column.
        list_.horizontalHeader()->resizeSection(
            0, std::max(kReasonWidth, list_.horizontalHeader()->defaultSectionSize()));
        list_.setAccessibleName(QStringLiteral("Empfänger, wie sie gespeichert werden"));
        request();
    } else {
        // The preview model is restored and the recipients' job is stopped.
        list_.setModel(&preview_);
        list_.setAccessibleName(QStringLiteral("Vorschau der Adressdatei"));
        // Nothing works for a view no one sees.
        job_.stop();
    }
}

void RecipientView::request() {
    // Nothing is requested before the first refresh. The job gets its own copy of the settings, so
    // a later refresh cannot change a running computation. The lines, however, are read by
    // reference on another thread.
    if (!settings_) return;
    job_.request([this, settings = *settings_](const std::atomic<bool>& stop) {
        return std::make_shared<const RecipientList>(listRecipients(settings, loaded_, stop));
    });
}

}  // namespace rezizeza::ui
