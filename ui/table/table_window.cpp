/*
 * Runs the table window: builds its controls from a dialog template, paints the table, and turns
 * clicks, typed digits and pasted lists into spins for the session. Spins go through
 * session_.ClickNumber, and the session reports back through the notifier; a single spin then
 * wakes the signal thread, which queues a repaint and gets the tones afterwards. While paste_ is
 * set, PasteSome feeds the session in slices and other entry is held back. MakeFromTemplate starts
 * the session once the edit boxes exist, and OnDestroy ends it before deleting them.
 */
#include "table_window.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressDialog>
#include <QStyle>
#include <array>
#include <chrono>
#include <cstdlib>

#include "context_dialog.h"
#include "counter_rows.h"
#include "limits_dialog.h"
#include "limits_file.h"
#include "paste_spins_dialog.h"
#include "property_dialog.h"
#include "safe_format.h"
#include "save_failure.h"
#include "signal_tones.h"
#include "spin_list.h"
#include "table_fonts.h"
#include "table_geometry.h"
#include "table_rules.h"
#include "table_rules_dialog.h"
#include "ui_ids.h"

namespace vellantorium {

namespace {

// The band of the upper rows with the first pixel row of the dozens, and the
// dozens and even chances from one pixel left of column 1 to one pixel right
// of column 12: the cells beside them are not part of the table.
const QRect kUpperBand(0, 0, kTableWidth, 145);
// The bands meet without a gap: rows 0 to 144 above, 145 to 239 below, and the lower one covers x
// from 47 to 624.
const QRect kLowerBand(47, 145, 578, 95);

QRect ToPixels(const DialogControl& control) {
    const DialogRect pixels =
        MapDialogRect({control.x, control.y, control.x + control.width, control.y + control.height});
    return QRect(pixels.left, pixels.top, pixels.right - pixels.left, pixels.bottom - pixels.top);
}

// An id outside the three gives nothing, and MakeControls then shows the edit box without
// registering it as a field.
std::optional<Field> FieldOf(int id) {
    switch (id) {
        case static_cast<int>(Field::Recent):
            return Field::Recent;
        case static_cast<int>(Field::Score):
            return Field::Score;
        case static_cast<int>(Field::Chip):
            return Field::Chip;
        default:
            return std::nullopt;
    }
}

}  // namespace

TableWindow::TableWindow(const Services& services, TableBinding& session, QWidget* parent)
    : QWidget(parent),
      services_(services),
      fields_(session.fields()),
      ready_(session.ready()),
      session_(session.session()),
      notifier_(session.notifier()) {
    session.fields().Bind(*this);
    session.question().Bind(*this);
    tableOrigin_ = QPoint(0, 0);
    // The callback only queues the repaint, so RepaintForSignal runs later from this window's
    // event loop, on the thread that owns the widget.
    signal_ = std::make_unique<SignalThread>(services.tone, [this] {
        QMetaObject::invokeMethod(this, &TableWindow::RepaintForSignal, Qt::QueuedConnection);
    });
    // Before the language is chosen: always the program's own icon.
    appIcon_ = services.resources.Builtin().Icon(kAppIconId);
    // StakeFont is passed as a function, not called, so its cost waits for the first stake drawn.
    fonts_ = {CounterFont(), &StakeFont, std::nullopt, kStakeFontHeight};

    connect(&notifier_, &TableNotifier::windowCommand, this, [this](Command command, int /*menuId*/) {
        if (command == Command::Settings) {
            OpenSettings();
        } else if (command == Command::Limits) {
            OpenLimits();
        } else if (command == Command::PasteSpins) {
            OpenPasteSpins();
        } else if (command == Command::TableRules) {
            OpenTableRules();
        }
    });
    // A spin is repainted by the signal thread, before its tones (a paste's
    // once, at its end); every other change at once.
    connect(&notifier_, &TableNotifier::changed, this, [this](TableChange change) {
        // During a paste PasteSome reads NewStop itself and signals once at its end, so both
        // changes are passed over here.
        if (change == TableChange::Spin) {
            if (!paste_) signal_->SetSpinEvent();
        } else if (change == TableChange::Stop) {
            if (!paste_) OnStopReached(session_.NewStop());
        } else {
            RepaintTable();
        }
    });

    setAutoFillBackground(true);  // the cells beside the table show the window's own background
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);  // a move over the table closes the counter pop-up
    // With a zero interval PasteSome runs each time the event loop has handled its pending events,
    // so input and the progress dialog stay live between slices.
    pasteTimer_.setInterval(0);
    connect(&pasteTimer_, &QTimer::timeout, this, &TableWindow::PasteSome);
}

TableWindow::~TableWindow() {
    // The thread's callback uses this window, so the thread stops before anything is torn down.
    signal_->Stop();
    OnDestroy();
}

void TableWindow::MakeFromTemplate() {
    const ResourceSource& active = services_.resources.Active();
    const std::optional<DialogTemplate> dialog = active.Template(kTableTemplateId);
    if (dialog) MakeControls(*dialog);

    setWindowIcon(appIcon_);

    background_ = active.BitmapPicture(kTableBitmapId);
    const Picture& picture = background_;
    tableOrigin_ = QPoint(0, 0);

    // A rectangle given beforehand wins over the template's, but for one making only: the flag is
    // cleared at once.
    if (!layoutRectGiven_ && dialog) layoutRect_ = {dialog->x, dialog->y, dialog->width, dialog->height};
    layoutRectGiven_ = false;
    layoutRect_ = MapDialogRect(layoutRect_);
    layoutRect_ = {0, 0, layoutRect_.right - layoutRect_.left, layoutRect_.bottom - layoutRect_.top};
    // The picture decides the width; the height stays that of the mapped rectangle.
    if (layoutRect_.right != picture.width()) layoutRect_.right = picture.width();
    setFixedSize(layoutRect_.right, layoutRect_.bottom);

    // Started only now, when the edit boxes are already registered with fields_.
    ready_.Start();
    made_ = true;
    setFocus(Qt::OtherFocusReason);
}

void TableWindow::MakeControls(const DialogTemplate& dialog) {
    for (QWidget* control : controls_) delete control;
    controls_.clear();
    const QFont font = DialogFont();
    for (const DialogControl& control : dialog.controls) {
        QWidget* widget = nullptr;
        if (control.kind == ControlKind::Label) {
            auto* label = new QLabel(QString::fromStdString(control.text), this);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setTextFormat(Qt::PlainText);  // the template's texts are data
            widget = label;
        } else if (control.kind == ControlKind::Edit) {
            auto* edit = new QLineEdit(QString::fromStdString(control.text), this);
            edit->setReadOnly(control.Has("readonly"));
            edit->setFrame(control.Has("border"));
            edit->setFocusPolicy(control.Has("tabstop") ? Qt::StrongFocus : Qt::ClickFocus);
            if (const auto field = FieldOf(control.id)) fields_.SetEdit(*field, edit);
            widget = edit;
        } else {
            continue;  // the table window's template holds labels and edit boxes only
        }
        widget->setFont(font);
        widget->setGeometry(ToPixels(control));
        widget->show();
        controls_.push_back(widget);
    }
}

// A second call does nothing beyond ending a paste, as made_ is already false; the destructor
// relies on this when OnDestroy has run before. With made_ false, contextDialog() makes no new
// pop-up either.
void TableWindow::OnDestroy() {
    EndPaste();
    if (!made_) return;
    made_ = false;
    contextDialog_.reset();
    ready_.End();
    background_ = Picture();
    for (QWidget* control : controls_) delete control;
    controls_.clear();
}

void TableWindow::ReleaseTableResources() {
    // The destructor calls Stop again, so Stop must allow a second call.
    signal_->Stop();
}

QSize TableWindow::sizeHint() const {
    if (!made_) return QWidget::sizeHint();
    return QSize(layoutRect_.right - layoutRect_.left, layoutRect_.bottom - layoutRect_.top);
}

void TableWindow::PaintTable(QPainter& painter) {
    if (window()->isMinimized()) {
        const int side = style()->pixelMetric(QStyle::PM_LargeIconSize);
        // The added 1 rounds the offset up: a width of 101 and an icon of 32 give 35, not 34.
        painter.drawPixmap((width() - side + 1) / 2, (height() - side + 1) / 2, appIcon_.pixmap(side, side));
        return;
    }
    if (background_.isNull()) return;
    const std::array<QRect, 2> bands{kUpperBand, kLowerBand};
    painter.save();
    painter.translate(tableOrigin_);
    DrawTable(painter, background_, bands, session_.tracker(), fonts_);
    painter.restore();
}

void TableWindow::paintEvent(QPaintEvent* /*event*/) {
    if (!isVisible()) return;
    QPainter painter(this);
    PaintTable(painter);
}

void TableWindow::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::RightButton) {
        OnRightButton(event->position().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    // QWidget's handler ignores the event, so it is accepted after that call, not before.
    event->accept();
    const QPoint point = event->position().toPoint();
    const auto number = NumberAtPoint(point.x(), point.y(), {tableOrigin_.x(), tableOrigin_.y()});
    if (!number) return;
    // A click says which number came; half-typed digits would only mislead.
    if (!typed_.Empty()) {
        typed_.Clear();
        ShowTyped();
    }
    EnterSpin(*number);
}

void TableWindow::EnterSpin(int number) {
    if (paste_) return;            // the pasted spins go first
    session_.ClickNumber(number);  // the session tells of the spin and of a limit it reached
}

// Both callers come here in the same event as the spin, and the repaint is only queued, so the
// flag is set before RepaintForSignal collects that spin's tones.
void TableWindow::OnStopReached(StopRule rule) {
    // The session holds the bets until the player resumes; the window sounds
    // the stop after the spin's tones and says which limit it was.
    stopTonePending_ = true;
    // The rule names must stand in the string table from kFirstRuleTextId on, in the order of
    // StopRuleIndex.
    const std::string name = services_.resources.Text(kFirstRuleTextId + StopRuleIndex(rule));
    const QString text =
        QString::fromStdString(SafeFormat(services_.resources.Text(kReachedTextId),
                                          {std::string_view(name), static_cast<int>(session_.stops().ReachedSpin())}));
    services_.messages.Inform(this, services_.resources.QText(kAppTitleTextId), text);
}

// The new limits take effect only after the file is written; if that fails the session keeps its
// old ones. The runner, when set, stands in for exec.
void TableWindow::OpenLimits() {
    bool saved = false;
    std::optional<StopLimits> limits;
    QString error;
    {
        CLimitsDialog dialog(session_.stops().Limits(), session_.model(), session_.tracker().laPartage != 0,
                             services_.resources, this);
        saved = limitsRunner_ ? limitsRunner_(dialog) : dialog.exec() == QDialog::Accepted;
        if (saved) limits = dialog.ReadLimits(&error);
    }
    if (!saved) return;
    // "OK" checks every field; this holds for a dialog ended another way.
    if (!limits) {
        services_.messages.Inform(this, services_.resources.QText(kAppTitleTextId), error);
        return;
    }
    if (!SaveLimits(services_.configFiles, *limits)) {
        services_.messages.Inform(this, services_.resources.QText(kAppTitleTextId),
                                  services_.resources.QText(kNotSavedTextId));
        return;
    }
    session_.stops().SetLimits(*limits);
}

// The dialog starts from the saved rules, not from the tracker's, and the tracker changes only
// once saving has succeeded.
void TableWindow::OpenTableRules() {
    TableRules rules = LoadTableRules(services_.configFiles);
    {
        CTableRulesDialog dialog(rules, services_.resources, this);
        if (!(tableRulesRunner_ ? tableRulesRunner_(dialog) : dialog.exec() == QDialog::Accepted)) return;
        rules = dialog.Rules();
    }
    if (!SaveTableRules(services_.configFiles, rules)) {
        services_.messages.Inform(this, services_.resources.QText(kAppTitleTextId),
                                  services_.resources.QText(kTableRulesNotSavedTextId));
        return;
    }
    session_.tracker().SetLaPartage(rules.laPartage);
}

void TableWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_V && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        event->accept();
        notifier_.Run(Command::PasteSpins);
        return;
    }
    if (paste_) {  // neither a number nor the settings until the pasted spins are in
        event->accept();
        return;
    }
    // Typing comes before the Enter check, so Enter with digits waiting enters the number and
    // opens the settings only when none are waiting.
    if (TypeKey(*event)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        notifier_.Run(Command::Settings);
        return;
    }
    // The function keys of the command table, in the window and its fields.
    if (event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F12) {
        if (const auto command = CommandOfFunctionKey(event->key() - Qt::Key_F1 + 1)) {
            event->accept();
            notifier_.Run(*command);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

// Returns true when the key was used up, even if no spin came of it; false lets keyPressEvent try
// its other meanings.
bool TableWindow::TypeKey(const QKeyEvent& event) {
    // A field's own keys reach here when it does not use them (Enter, Esc):
    // they are the field's, not a number's.
    if (window()->focusWidget() != this) return false;
    // Shift and the keypad are not held against a digit; Ctrl, Alt and Meta are.
    if ((event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) return false;
    const int key = event.key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        if (typed_.AddDigit(key - Qt::Key_0) == TypedNumber::Result::Refused) {
            QApplication::beep();
            emit typingChanged(
                services_.resources.QText(kTypedRefusedTextId).arg(QString::fromStdString(typed_.RefusedDigits())));
            return true;
        }
        ShowTyped();
        return true;
    }
    if (typed_.Empty()) return false;  // Enter opens the settings, as always
    switch (key) {
        case Qt::Key_Backspace:
            typed_.Backspace();
            break;
        case Qt::Key_Escape:
            typed_.Clear();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            const std::optional<int> number = typed_.Take();
            // The display is renewed before the spin, as entering it may bring up a message. Enter
            // is used up here even when Take gives no number, so it does not open the settings.
            ShowTyped();
            if (number) EnterSpin(*number);
            return true;
        }
        default:
            return false;
    }
    ShowTyped();
    return true;
}

void TableWindow::ShowTyped() {
    emit typingChanged(
        typed_.Empty() ? QString()
                       : services_.resources.QText(kTypedNumberTextId).arg(QString::fromStdString(typed_.Digits())));
}

void TableWindow::focusOutEvent(QFocusEvent* event) {
    // Into a field of the window the typing is the field's; a menu or another
    // window keeps the digits for the player's return.
    const Qt::FocusReason reason = event->reason();
    // Tab or a click into a field is another reason and drops the digits.
    if (!typed_.Empty() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
        reason != Qt::MenuBarFocusReason) {
        typed_.Clear();
        ShowTyped();
    }
    QWidget::focusOutEvent(event);
}

void TableWindow::OpenPasteSpins() {
    if (paste_ || !made_) return;
    const ActiveResources& resources = services_.resources;
    const QString title = resources.QText(kAppTitleTextId);
    const SpinList list = ReadSpinList(QGuiApplication::clipboard()->text().toStdString());
    QString refusal;
    // Only the first fault found is told: a bad item, then too many numbers, then none. A
    // badPosition of 0 means no bad item.
    if (list.badPosition != 0) {
        refusal = resources.QText(kPasteBadItemTextId)
                      .arg(QString::number(list.badPosition), QString::fromStdString(list.badItem));
    } else if (list.tooMany) {
        refusal = resources.QText(kPasteTooManyTextId).arg(kMaxPastedSpins);
    } else if (list.numbers.empty()) {
        refusal = resources.QText(kPasteNothingTextId);
    }
    if (!refusal.isEmpty()) {
        services_.messages.Inform(this, title, refusal);
        return;
    }
    CPasteSpinsDialog dialog(list.numbers, resources, this);
    if (!(pasteRunner_ ? pasteRunner_(dialog) : dialog.exec() == QDialog::Accepted)) return;
    paste_ = std::make_unique<PasteRun>();
    paste_->numbers = dialog.InPlayOrder();
    // Shown only when the entering takes longer than a moment.
    paste_->progress = new QProgressDialog(resources.QText(kPasteProgressTextId), resources.QText(kPasteStopTextId), 0,
                                           static_cast<int>(paste_->numbers.size()), this);
    paste_->progress->setWindowTitle(resources.QText(kPasteTitleTextId));
    paste_->progress->setWindowModality(Qt::WindowModal);
    paste_->progress->setMinimumDuration(500);
    // Otherwise the dialog would reset itself on reaching its maximum; EndPaste closes it.
    paste_->progress->setAutoReset(false);
    paste_->progress->setValue(0);
    pasteTimer_.start();
}

// Enters spins for about 30 milliseconds, then gives the event loop a turn. The paste ends when
// the list is through, a stop limit is reached, a number is refused or the player cancels; nothing
// here takes back spins already entered.
void TableWindow::PasteSome() {
    if (!paste_) return;
    PasteRun& run = *paste_;
    QElapsedTimer slice;
    slice.start();
    StopRule stop = StopRule::None;
    bool failed = false;
    while (run.next < run.numbers.size() && slice.elapsed() < 30) {
        if (!session_.ClickNumber(run.numbers[run.next])) {
            failed = true;  // a field the session cannot read: as a click, nothing entered
            break;
        }
        // Counted before the stop is looked at, since the spin that reached the limit has been
        // entered. With 10 numbers and the fourth refused, next stays 3.
        ++run.next;
        stop = session_.NewStop();
        if (stop != StopRule::None) break;
    }
    // Copied out now, because EndPaste destroys run.
    const bool entered = run.next > 0;
    const bool done = failed || stop != StopRule::None || run.next == run.numbers.size() || run.progress->wasCanceled();
    if (!done) {
        // A modal progress dialog handles events inside setValue, so run is not touched after it.
        run.progress->setValue(static_cast<int>(run.next));
        RepaintTable();
        return;
    }
    // Ended before OnStopReached, so the timer is quiet and paste_ is gone while its message is
    // open.
    EndPaste();
    if (entered) signal_->SetSpinEvent();
    if (stop != StopRule::None) OnStopReached(stop);
}

void TableWindow::EndPaste() {
    pasteTimer_.stop();
    if (!paste_) return;
    paste_->progress->hide();
    paste_->progress->deleteLater();
    paste_.reset();
}

// Made on first use and only while the window is made, so callers must expect null.
CContextDialog* TableWindow::contextDialog() {
    if (!contextDialog_ && made_) contextDialog_ = std::make_unique<CContextDialog>(services_.resources, this);
    return contextDialog_.get();
}

void TableWindow::OnRightButton(QPoint point) {
    CContextDialog* popUp = contextDialog();
    if (popUp == nullptr || popUp->isVisible()) return;  // it keeps its content until hidden
    popUp->anchor = mapToGlobal(point);
    CounterRows& rows = popUp->rows;
    // Cleared first, so a click off the numbers leaves no rows and shows no pop-up.
    rows.rowCount = 0;
    if (const auto number = NumberAtPoint(point.x(), point.y(), {tableOrigin_.x(), tableOrigin_.y()})) {
        ShowCountersFor(session_.tracker(), services_.resources, *number, rows);
    }
    if (rows.rowCount > 0) popUp->show();
}

void TableWindow::mouseMoveEvent(QMouseEvent* event) {
    if (contextDialog_ && contextDialog_->isVisible()) {
        const QPoint away = mapToGlobal(event->position().toPoint()) - contextDialog_->anchor;
        // The pop-up bears 3 pixels of movement each way; the fourth hides it. Both points are
        // global, as anchor was stored.
        if (std::abs(away.x()) > 3 || std::abs(away.y()) > 3) contextDialog_->hide();
    }
    QWidget::mouseMoveEvent(event);
}

void TableWindow::OpenSettings() {
    bool saved = false;
    // saved lives outside the callback to tell the outcomes apart: a cancelled dialog is silent, a
    // failed write after OK is told.
    const SaveResult written = session_.RunSettings([&](SettingsDraft& draft) {
        CPropertyDialog dialog(draft, services_.resources, this);
        saved = settingsRunner_ ? settingsRunner_(dialog) : dialog.exec() == QDialog::Accepted;
        return saved;
    });
    // The settings are in use all the same; the player learns they will not
    // be there at the next start.
    if (saved && !written) {
        services_.messages.Inform(this, services_.resources.QText(kAppTitleTextId),
                                  SaveFailureText(services_.resources, written));
    }
}

void TableWindow::RepaintForSignal() {
    // repaint() paints before it returns, whereas update() would only schedule it, and the tones
    // must follow the paint.
    repaint();
    // Worked out here, on the thread that owns the tracker, for the state just painted.
    if (signal_->AwaitingRepaint()) {
        SpinTones tones = TonesFor(session_.tracker());
        if (stopTonePending_) {
            // Appended after the spin's tones: with two present it takes index 2 and count becomes
            // 3. The flag is cleared so the tone sounds once.
            tones.frequencies[tones.count++] = kStopToneHz;
            stopTonePending_ = false;
        }
        signal_->TablePainted(tones);
    }
}

}  // namespace vellantorium
