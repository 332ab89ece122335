// SPDX-License-Identifier: GPL-3.0-or-later
#include "fenster1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <climits>

#include "accessible_names.h"
#include "anchored_canvas.h"
#include "fenster1_design.h"
#include "menue.h"
#include "messages.h"
#include "preview_model.h"
#include "recipient_view.h"
#include "setting_controls.h"
#include "settings/presets.h"
#include "settings/setting_fields.h"
#include "text/decoder.h"
#include "window_flags.h"

namespace rezizeza::ui {
namespace {

QString utf8(const char* text) { return QString::fromUtf8(text); }

QString utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// After the settings fields, the other controls that take focus, by their design tab index,
// recognition after the file button it belongs to.
constexpr const char* kOtherFocusOrder[] = {"btn_quit",     "btn_save",  "btn_datei",
                                            "btn_erkennen", "Listbox1",  "PushButton1",
                                            "pop_Encoding", "pop_preset"};

// The switch between the list's two views, above the list's left end.
constexpr QRect kAnsichtGeometry{19, 222, 220, 21};

// The list stays below the pixel count its headers can add up, so that it never goes blank.
constexpr int kDrawablePixels = 1'000'000'000;

// A settings field holds one line: line ends typed or pasted into it are dropped.
QString withoutLineEnds(QString text) {
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

template <std::size_t N>
QComboBox* makePopup(const std::array<std::string_view, N>& items) {
    auto* popup = new QComboBox;
    for (std::string_view item : items) popup->addItem(utf8(item));
    return popup;
}

QTableView* makeListbox() {
    auto* list = new QTableView;
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setDragEnabled(false);
    list->setWordWrap(false);
    list->setShowGrid(false);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list->horizontalHeader()->setMinimumSectionSize(1);
    // Line numbers at the left; one fixed height for every row: a million rows need no
    // measuring.
    QHeaderView* rows = list->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rows->setDefaultSectionSize(list->fontMetrics().height() + 4);
    return list;
}

QWidget* makeControl(const ControlDesign& design) {
    switch (design.kind) {
        case ControlKind::PushButton: {
            auto* button = new QPushButton(utf8(design.text));
            // Return and Escape in this window press no button.
            button->setAutoDefault(false);
            button->setDefault(false);
            return button;
        }
        case ControlKind::Label:
        case ControlKind::LabelRight:
        case ControlKind::LabelWrapped: {
            auto* label = new QLabel(utf8(design.text));
            if (design.kind == ControlKind::LabelRight) {
                label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            } else if (design.kind == ControlKind::LabelWrapped) {
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                label->setWordWrap(true);
            }
            return label;
        }
        case ControlKind::LineEdit: {
            auto* field = new QLineEdit(utf8(design.text));
            field->setMaxLength(INT_MAX);  // settings texts have no length limit
            return field;
        }
        case ControlKind::Popup:
            return design.name == std::string_view("pop_Encoding") ? makePopup(kEncodingItems)
                                                                   : makePopup(kPresetItems);
        case ControlKind::ListBox:
            return makeListbox();
        case ControlKind::CheckBox:
            return new QCheckBox(utf8(design.text));
    }
    return nullptr;
}

void applyDesign(QWidget& control, const ControlDesign& design) {
    control.setObjectName(utf8(design.name));
    if (design.pixelSize > 0) {
        QFont font = control.font();
        font.setPixelSize(design.pixelSize);
        control.setFont(font);
    }
    control.setToolTip(utf8(design.toolTip));
}

int indexFor(std::int64_t index, const QComboBox& popup) {
    return index >= 0 && index < popup.count() ? static_cast<int>(index) : -1;
}

}  // namespace

Fenster1::Fenster1(Dialogs& dialogs, Menue* menue,
                   std::optional<std::filesystem::path> settingsFile)
    : QMainWindow(nullptr, Qt::Window | kCloseAndMinimise),
      session_(dialogs, *this, std::move(settingsFile)),
      summaries_(session_.loaded(), [this](const SaveSummary& summary) { showSummary(summary); }) {
    Layout(menue);
    CreateControls();
    AddMenuHandlers(*menue);
    bindSettingsControls();
    setTabOrder();
    nameControlsForScreenReaders(*canvas_);
}

Fenster1::~Fenster1() = default;

void Fenster1::Layout(Menue* menue) {
    setObjectName(QStringLiteral("Fenster1"));
    setWindowTitle(QStringLiteral("Brelvan Rezizeza-Import v" REZIZEZA_VERSION));
    setMenuBar(menue);
    canvas_ = new AnchoredCanvas(kFenster1DesignSize, kFenster1MinimumSize);
    setCentralWidget(canvas_);
    // A label rather than a status bar message, so that screen readers read it.
    status_ = new QLabel(utf8(kKeineDateiAusgewaehlt));
    status_->setObjectName(QStringLiteral("statusZeile"));
    // Its name is its text, which screen readers read out when it changes.
    status_->setAccessibleDescription(QStringLiteral("Was das Speichern schreiben würde"));
    // Lined up with the left edge of the controls above it.
    status_->setContentsMargins(18, 0, 0, 0);
    statusBar()->addWidget(status_, 1);
    resize(kFenster1DesignSize +
           QSize(0, menue->sizeHint().height() + statusBar()->sizeHint().height()));
}

void Fenster1::CreateControls() {
    for (const ControlDesign& design : fenster1Controls()) {
        QWidget* created = makeControl(design);
        applyDesign(*created, design);
        canvas_->place(created, design.geometry, design.anchors);
    }
    auto* listbox = control<QTableView>("Listbox1");
    preview_ = new PreviewModel(session_.loaded(), listbox);
    listbox->setModel(preview_);
    listbox->horizontalHeader()->setDefaultSectionSize(session_.loaded().spaltenbreite);
    preview_->limitTo(kDrawablePixels, listbox->verticalHeader()->defaultSectionSize(),
                      session_.loaded().spaltenbreite);
    // Above the list it switches.
    auto* views = new QTabBar;
    views->setObjectName(QStringLiteral("tab_ansicht"));
    views->setDrawBase(false);
    canvas_->place(views, kAnsichtGeometry, anchor::kLeft | anchor::kTop);
    recipients_ = std::make_unique<RecipientView>(*views, *listbox, *preview_, session_.loaded());

    connect(control<QPushButton>("btn_quit"), &QPushButton::clicked, this,
            [this] { session_.quit(); });
    connect(control<QPushButton>("btn_save"), &QPushButton::clicked, this,
            [this] { session_.save(); });
    connect(control<QPushButton>("btn_datei"), &QPushButton::clicked, this,
            [this] { session_.chooseAndRead(); });
    connect(control<QPushButton>("PushButton1"), &QPushButton::clicked, this,
            [this] { session_.readAgain(); });
    connect(control<QComboBox>("pop_preset"), &QComboBox::currentIndexChanged, this,
            [this](int index) { session_.choosePreset(index); });
    auto* erkennen = control<QPushButton>("btn_erkennen");
    // Ctrl+E would move a field's cursor to its end.
    erkennen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(erkennen, &QPushButton::clicked, this, [this] { session_.recognise(); });
}

void Fenster1::AddMenuHandlers(Menue& menue) {
    connect(menue.item(QStringLiteral("AblageÖffnen")), &QAction::triggered, this,
            [this] { session_.readAgain(); });
    connect(menue.item(QStringLiteral("FileQuit")), &QAction::triggered, this,
            [this] { session_.quit(); });
}

// An edit by the user changes the settings record at once; the record keeps the exact text.
void Fenster1::bindSettingsControls() {
    for (const SettingField& field : kSettingFields) {
        const char* name = controlOf(field.id);
        if (field.text) {
            auto* edit = control<QLineEdit>(name);
            connect(edit, &QLineEdit::textEdited, this,
                    [this, edit, member = field.text](const QString& typed) {
                        const QString text = withoutLineEnds(typed);
                        if (text != typed) {
                            const int cursor = edit->cursorPosition();
                            edit->setText(text);
                            edit->setCursorPosition(cursor -
                                                    static_cast<int>(typed.size() - text.size()));
                        }
                        session_.settings().*member = text.toStdString();
                        refreshSummary();
                    });
        } else if (field.flag) {
            connect(control<QCheckBox>(name), &QCheckBox::toggled, this,
                    [this, member = field.flag](bool checked) {
                        session_.settings().*member = checked;
                        refreshSummary();
                    });
        } else if (field.choice) {
            connect(
                control<QComboBox>(name), &QComboBox::currentIndexChanged, this,
                [this, member = field.choice](int index) { session_.settings().*member = index; });
        }
    }
}

void Fenster1::setTabOrder() {
    QWidget* previous = nullptr;
    auto append = [&](QWidget* next) {
        if (previous) QWidget::setTabOrder(previous, next);
        previous = next;
    };
    for (const SettingField& field : kSettingFields) {
        if (field.text || field.flag) append(control<QWidget>(controlOf(field.id)));
    }
    for (const char* name : kOtherFocusOrder) append(control<QWidget>(name));
}

template <typename Control>
Control* Fenster1::control(const char* name) const {
    return canvas_->findChild<Control*>(utf8(name), Qt::FindDirectChildrenOnly);
}

// The close button ends the program as "Ende" does: what was typed is kept.
void Fenster1::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    session_.quit();
}

// Shows the record without writing it back and without running the preset's action.
void Fenster1::settingsChanged() {
    const ImportSettings& settings = session_.settings();
    const auto showIndex = [this](const char* name, std::int64_t index) {
        auto* popup = control<QComboBox>(name);
        const QSignalBlocker quiet(popup);
        popup->setCurrentIndex(indexFor(index, *popup));
    };
    for (const SettingField& field : kSettingFields) {
        const char* name = controlOf(field.id);
        if (field.text) {
            control<QLineEdit>(name)->setText(QString::fromStdString(settings.*field.text));
        } else if (field.flag) {
            auto* box = control<QCheckBox>(name);
            const QSignalBlocker quiet(box);
            box->setChecked(settings.*field.flag);
        } else if (field.choice) {
            showIndex(name, settings.*field.choice);
        }
    }
    showIndex("pop_preset", settings.pop_preset);
    refreshSummary();
}

void Fenster1::fileChanged() {
    control<QLabel>("StaticText3")->setText(QString::fromStdString(session_.dateiname()));
    refreshSummary();
}

void Fenster1::linesAboutToChange() {
    summaries_.stopReading();
    recipients_->stopReading();
    preview_->dropSummary();
}

void Fenster1::linesReplaced() {
    auto* listbox = control<QTableView>("Listbox1");
    // Every column starts at the width of the last read, also one the user resized before.
    listbox->horizontalHeader()->setDefaultSectionSize(session_.loaded().spaltenbreite);
    preview_->limitTo(kDrawablePixels, listbox->verticalHeader()->defaultSectionSize(),
                      session_.loaded().spaltenbreite);
    preview_->reload();
}

void Fenster1::refreshSummary() {
    if (!session_.hasRead()) return;
    summaries_.request(session_.settings());
    recipients_->refresh(session_.settings());
}

void Fenster1::showSummary(const SaveSummary& summary) {
    preview_->setSummary(summary);
    QString text = QString::fromStdString(saveSummaryText(summary));
    if (preview_->rowsCut()) {
        text += u" · " + QString::fromStdString(
                             previewCutHint(static_cast<std::size_t>(preview_->rowCount())));
    }
    status_->setText(text);
}

}  // namespace rezizeza::ui
