#pragma once

#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "active_resources.h"
#include "clock.h"
#include "config_file_port.h"
#include "dialog_units.h"
#include "field_edits.h"
#include "log_file_port.h"
#include "message_boxes.h"
#include "ports.h"
#include "question_box.h"
#include "ready_session.h"
#include "signal_thread.h"
#include "table_binding.h"
#include "table_notifier.h"
#include "table_paint.h"
#include "table_session.h"
#include "typed_number.h"

class QLineEdit;
class QProgressDialog;

namespace vellantorium {

class CContextDialog;
class CLimitsDialog;
class CPasteSpinsDialog;
class CTableRulesDialog;
class CPropertyDialog;

// TableWindow, the table window (the main pane of the frame; it knows
// nothing of the frame): the drawn table with its absence counters and stakes,
// the three fields below it, the clicks that enter spins and the signal
// thread that repaints and sounds after them. The logic lives in its
// TableSession; the window turns events into its calls and paints.
class TableWindow final : public QWidget {
    Q_OBJECT

public:
    // What the window uses from outside; all of it outlives the window.
    using Services = TableServices;

    // Starts the signal thread and makes the icon and fonts. The session is
    // its owner's and outlives the window; its ports are bound to the window.
    TableWindow(const Services& services, TableBinding& session, QWidget* parent = nullptr);
    // Stops the signal thread, then ends the log session.
    ~TableWindow() override;

    // The owner may give the template's place in dialog units before the
    // window is made; otherwise it is read from the template.
    void SetLayoutRect(DialogRect units) {
        layoutRect_ = units;
        layoutRectGiven_ = true;
    }
    // Makes the window from template 102 of the active resources: fields,
    // pictures, size, settings and focus.
    void MakeFromTemplate();
    // The window's end: the log session ends, pictures and fields go.
    void OnDestroy();

    Tracker& tracker() { return session_.tracker(); }
    TableSession& session() { return session_; }
    // Where every command runs and every change of the session is told.
    TableNotifier& notifier() { return notifier_; }
    QLineEdit* FieldEdit(Field field) const { return fields_.Edit(field); }
    const QIcon& appIcon() const { return appIcon_; }
    // In pixels, from (0, 0); valid once the window is made.
    DialogRect layoutRect() const { return layoutRect_; }
    // The table's own size once the window is made: whatever holds the window
    // sizes itself around it.
    QSize sizeHint() const override;

    // The frame's close, before the window goes: no repaint or tone after it.
    void ReleaseTableResources();

    // The settings command, from the Enter key and the frame's menu through
    // the notifier: the dialog runs modally, then the model is applied or
    // thrown away.
    void OpenSettings();
    // Tests run the dialog without a modal loop: the runner gets it made and
    // answers whether it ended with "Сохранить".
    void SetSettingsRunner(std::function<bool(CPropertyDialog&)> runner) { settingsRunner_ = std::move(runner); }
    // "Лимиты": the dialog runs modally; its limits are saved beside the
    // settings and watched from the next spin. Tests answer through the runner.
    void OpenLimits();
    void SetLimitsRunner(std::function<bool(CLimitsDialog&)> runner) { limitsRunner_ = std::move(runner); }
    // "Правила стола": the dialog, then the file beside the settings and the tracker.
    void OpenTableRules();
    void SetTableRulesRunner(std::function<bool(CTableRulesDialog&)> runner) { tableRulesRunner_ = std::move(runner); }
    // "Вставить спины": the clipboard's numbers, once the player has seen
    // them and chosen their order, entered one by one as clicks, a few at a
    // time so that the window stays live; one repaint and one set of tones at
    // the end. Tests answer the dialog through the runner.
    void OpenPasteSpins();
    void SetPasteRunner(std::function<bool(CPasteSpinsDialog&)> runner) { pasteRunner_ = std::move(runner); }
    bool Pasting() const { return paste_ != nullptr; }
    // The stop tone: between the categories' pitches, never one of them.
    static constexpr int kStopToneHz = 750;
    // The counter pop-up, made when first needed; null while the window is not made.
    CContextDialog* contextDialog();
    // Repaints at once, without the signal thread: every change but a spin.
    void RepaintTable() { repaint(); }
    // The whole window's picture: what a paint draws.
    void PaintTable(QPainter& painter);
    SignalThread& signalThread() { return *signal_; }

signals:
    // The number being typed, or why a typed one was refused, for the
    // frame's message pane; empty when there is nothing to show.
    void typingChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void MakeControls(const DialogTemplate& dialog);
    void RepaintForSignal();
    void OnRightButton(QPoint point);
    void OnStopReached(StopRule rule);
    // A number of the table entered as a click on it enters it.
    void EnterSpin(int number);
    // Digits, Backspace, Esc and Enter typed on the table itself; false for
    // any other key.
    bool TypeKey(const QKeyEvent& event);
    void ShowTyped();
    void PasteSome();
    // Ends a paste where it stands; what was entered stays.
    void EndPaste();

    Services services_;
    FieldEdits& fields_;
    ReadySession& ready_;
    TableSession& session_;
    TableNotifier& notifier_;
    QPoint tableOrigin_;
    QIcon appIcon_;
    TableFonts fonts_;
    Picture background_;
    DialogRect layoutRect_{};
    bool layoutRectGiven_ = false;
    bool made_ = false;
    std::vector<QWidget*> controls_;
    std::function<bool(CPropertyDialog&)> settingsRunner_;
    std::function<bool(CLimitsDialog&)> limitsRunner_;
    std::function<bool(CTableRulesDialog&)> tableRulesRunner_;
    std::function<bool(CPasteSpinsDialog&)> pasteRunner_;
    struct PasteRun {
        std::vector<int> numbers;
        std::size_t next = 0;
        QProgressDialog* progress = nullptr;
    };
    std::unique_ptr<PasteRun> paste_;
    QTimer pasteTimer_;
    bool stopTonePending_ = false;
    TypedNumber typed_;
    std::unique_ptr<CContextDialog> contextDialog_;
    std::unique_ptr<SignalThread> signal_;
};

}  // namespace vellantorium
