// SPDX-License-Identifier: GPL-3.0-or-later
#include "fenster1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <climits>

#include "accessible_names.h"
#include "anchored_canvas.h"
#include "fenster1_design.h"
#include "heading_menu.h"
#include "input/laden.h"
#include "menue.h"
#include "messages.h"
#include "preview_model.h"
#include "qt_dialogs.h"
#include "recipient_view.h"
#include "setting_controls.h"
#include "settings/presets.h"
#include "settings/setting_fields.h"
#include "settings/settings_file.h"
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

// The separator is taken this long after the last keystroke in its field.
constexpr int kSeparatorPauseMs = 600;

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
            // A character takes one to four bytes: the byte limit itself is kept on each edit.
            field->setMaxLength(static_cast<int>(kMaxSettingValueBytes));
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

// The local file a drop brings, the first of several; none for other things dropped.
std::optional<std::filesystem::path> droppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return std::nullopt;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) return filePathOf(url.toLocalFile());
    }
    return std::nullopt;
}

// "x,y,Breite,Höhe" of the window's kept place and size.
std::optional<QRect> placeFrom(const std::string& text) {
    const QStringList parts = QString::fromStdString(text).split(QLatin1Char(','));
    if (parts.size() != 4) return std::nullopt;
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts[i].trimmed().toInt(&ok);
        if (!ok) return std::nullopt;
    }
    return QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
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
    bindHeadingMenu();
    nameControlsForScreenReaders(*canvas_);
    separatorPause_.setSingleShot(true);
    separatorPause_.setInterval(kSeparatorPauseMs);
    connect(&separatorPause_, &QTimer::timeout, this, [this] { readAgain(); });
    // Files dropped on a field are taken as files, not as text.
    setAcceptDrops(true);
    for (QLineEdit* field : canvas_->findChildren<QLineEdit*>()) field->installEventFilter(this);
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
    // A long status wraps onto further lines rather than being cut off; two are kept free.
    status_->setWordWrap(true);
    status_->setFixedHeight(2 * status_->fontMetrics().lineSpacing());
    status_->installEventFilter(this);  // its height follows its width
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
            [this] { readAgain(); });
    connect(control<QComboBox>("pop_preset"), &QComboBox::currentIndexChanged, this,
            [this](int index) { session_.choosePreset(index); });
    auto* erkennen = control<QPushButton>("btn_erkennen");
    // Ctrl+E would move a field's cursor to its end.
    erkennen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(erkennen, &QPushButton::clicked, this, [this] { session_.recognise(); });
}

void Fenster1::AddMenuHandlers(Menue& menue) {
    connect(menue.item(QStringLiteral("AblageÖffnen")), &QAction::triggered, this,
            [this] { readAgain(); });
    connect(menue.item(QStringLiteral("FileQuit")), &QAction::triggered, this,
            [this] { session_.quit(); });
}

// An edit by the user changes the settings record at once; the record keeps the exact text.
void Fenster1::bindSettingsControls() {
    for (const SettingField& field : kSettingFields) {
        const char* name = controlOf(field.id);
        if (!name) continue;
        if (field.text) {
            auto* edit = control<QLineEdit>(name);
            connect(edit, &QLineEdit::textEdited, this,
                    [this, edit, id = field.id, member = field.text](const QString& typed) {
                        // A settings field holds one line: line ends typed or pasted
                        // into it are dropped; so is what lies beyond the settings file's
                        // limit, which the status line then says.
                        const std::string oneLine = withoutLineEnds(typed.toStdString());
                        const std::string_view kept = withinSettingLimit(oneLine);
                        cutField_ = kept.size() < oneLine.size() ? std::optional<Setting>(id)
                                                                 : std::nullopt;
                        const QString text = utf8(kept);
                        if (text != typed) {
                            const int cursor = edit->cursorPosition();
                            edit->setText(text);
                            edit->setCursorPosition(cursor -
                                                    static_cast<int>(typed.size() - text.size()));
                        }
                        session_.settings().*member = text.toStdString();
                        settingEdited(id);
                    });
        } else if (field.flag) {
            connect(control<QCheckBox>(name), &QCheckBox::toggled, this,
                    [this, id = field.id, member = field.flag](bool checked) {
                        session_.settings().*member = checked;
                        settingEdited(id);
                    });
        } else if (field.choice) {
            connect(control<QComboBox>(name), &QComboBox::currentIndexChanged, this,
                    [this, id = field.id, member = field.choice](int index) {
                        session_.settings().*member = index;
                        settingEdited(id);
                    });
        }
    }
}

void Fenster1::settingEdited(Setting setting) {
    refreshSummary();
    // Only a file that was chosen is read again; without one there is nothing to say.
    if (!rereadAfterChangeOf(setting) || !session_.chosenFile()) return;
    if (setting == Setting::Separator) {
        separatorPause_.start();
    } else {
        readAgain();
    }
}

void Fenster1::setSettingText(Setting setting, const QString& text) {
    control<QLineEdit>(controlOf(setting))->setText(text);
    session_.settings().*settingOf(setting).text = text.toStdString();
    settingEdited(setting);
}

void Fenster1::readAgain() {
    separatorPause_.stop();
    rereads_.request();
}

// A heading opens its menu when clicked; on the list, the menu key and Shift+F10 open that of
// the current cell's column, and a right click that of the column clicked.
void Fenster1::bindHeadingMenu() {
    auto* list = control<QTableView>("Listbox1");
    QHeaderView* headings = list->horizontalHeader();
    headings->setSectionsClickable(true);
    connect(headings, &QHeaderView::sectionClicked, this, [this, headings](int section) {
        const int x = headings->sectionViewportPosition(section);
        showHeadingMenu(section, headings->mapToGlobal(QPoint(x, headings->height())));
    });
    // The keys are taken before the list sees them; see eventFilter().
    list->installEventFilter(this);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, [this, list](QPoint at) {
        const QModelIndex clicked = list->indexAt(at);
        if (clicked.isValid()) {
            showHeadingMenu(clicked.column(), list->viewport()->mapToGlobal(at));
        } else {
            showCurrentColumnMenu();
        }
    });
}

void Fenster1::showCurrentColumnMenu() {
    auto* list = control<QTableView>("Listbox1");
    const QModelIndex current = list->currentIndex();
    const int section = current.isValid() ? current.column() : 0;
    const QRect cell = list->visualRect(list->model()->index(std::max(current.row(), 0), section));
    showHeadingMenu(section, list->viewport()->mapToGlobal(cell.bottomLeft()));
}

void Fenster1::showHeadingMenu(int section, QPoint where) {
    // The recipients' columns are the record's fields, not the file's.
    if (recipients_->showsRecipients()) return;
    QMenu* menu = makeHeadingMenu(
        section + 1, session_.settings(),
        [this](Setting setting, const QString& text) { setSettingText(setting, text); }, this);
    menu->popup(where);
}

void Fenster1::setTabOrder() {
    QWidget* previous = nullptr;
    auto append = [&](QWidget* next) {
        if (previous) QWidget::setTabOrder(previous, next);
        previous = next;
    };
    for (const SettingField& field : kSettingFields) {
        if ((field.text || field.flag) && controlOf(field.id)) {
            append(control<QWidget>(controlOf(field.id)));
        }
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
        if (!name) continue;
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
    restorePlace();
    refreshSummary();
}

// The place is kept in the settings file, the one file the program keeps its state in, and not
// in a file of the toolkit's: one place to look, to copy and to reset.
void Fenster1::restorePlace() {
    if (placed_) return;
    placed_ = true;
    const std::optional<QRect> kept = placeFrom(session_.settings().fenster);
    if (!kept || kept->width() <= 0 || kept->height() <= 0) return;
    resize(kept->size().expandedTo(minimumSizeHint()));
    // A place on a screen no longer there is left to the window system.
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().intersects(QRect(kept->topLeft(), size()))) {
            move(kept->topLeft());
            break;
        }
    }
}

void Fenster1::keepPlace() {
    if (!placed_) return;
    session_.settings().fenster =
        QStringLiteral("%1,%2,%3,%4").arg(x()).arg(y()).arg(width()).arg(height()).toStdString();
}

void Fenster1::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    keepPlace();
}

void Fenster1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    keepPlace();
}

bool Fenster1::takeDrop(QDropEvent& event) {
    const std::optional<std::filesystem::path> file = droppedFile(event.mimeData());
    if (!file) return false;
    event.setDropAction(Qt::CopyAction);
    event.accept();
    // Read once the drop is over: a message box must not hold up the program it came from.
    QMetaObject::invokeMethod(
        this, [this, file = *file] { session_.chooseAndRead(file); }, Qt::QueuedConnection);
    return true;
}

void Fenster1::dragEnterEvent(QDragEnterEvent* event) {
    if (droppedFile(event->mimeData())) event->acceptProposedAction();
}

void Fenster1::dropEvent(QDropEvent* event) { (void)takeDrop(*event); }

bool Fenster1::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Resize:
            if (watched == status_) fitStatusLine();
            break;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool menuKey =
                key->key() == Qt::Key_Menu ||
                (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier);
            if (!menuKey || watched != control<QTableView>("Listbox1")) break;
            showCurrentColumnMenu();
            return true;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (!droppedFile(drag->mimeData())) break;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop:
            if (takeDrop(*static_cast<QDropEvent*>(event))) return true;
            break;
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void Fenster1::fileChanged() {
    control<QLabel>("StaticText3")->setText(QString::fromStdString(session_.dateiname()));
    refreshSummary();
}

void Fenster1::linesAboutToChange() {
    rereads_.linesAboutToChange();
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
    if (cutField_) {
        text += u" · " + QString::fromStdString(settingCutNote(accessibleNameOf(*cutField_)));
    }
    status_->setText(text);
    fitStatusLine();
}

// As high as the text needs at the line's width, and never less than two lines.
void Fenster1::fitStatusLine() {
    const int twoLines = 2 * status_->fontMetrics().lineSpacing();
    status_->setFixedHeight(std::max(twoLines, status_->heightForWidth(status_->width())));
}

}  // namespace rezizeza::ui
