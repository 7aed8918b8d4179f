#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <coroutine>

namespace vellora {

class Command;

// One open in-window dialog as its QML control shows it: title, description, the content built from
// its template (or one the dialog service fills itself), and up to three buttons. A button press
// runs the button's command first; the dialog closes only when the command succeeded, and a second
// press while it runs does nothing.
class ContentDialogModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title MEMBER m_title CONSTANT)
    Q_PROPERTY(QString description MEMBER m_description CONSTANT)
    Q_PROPERTY(QUrl contentSource MEMBER m_contentSource CONSTANT)
    Q_PROPERTY(bool hasContent READ HasContent CONSTANT)
    Q_PROPERTY(QString builtInContent MEMBER m_builtInContent CONSTANT)
    Q_PROPERTY(QObject* dataContext READ DataContext CONSTANT)
    Q_PROPERTY(QString primaryText MEMBER m_primaryText CONSTANT)
    Q_PROPERTY(QString secondaryText MEMBER m_secondaryText CONSTANT)
    Q_PROPERTY(QString tertiaryText MEMBER m_tertiaryText CONSTANT)
    Q_PROPERTY(bool primaryEnabled READ PrimaryEnabled NOTIFY buttonsChanged)
    Q_PROPERTY(bool secondaryEnabled READ SecondaryEnabled NOTIFY buttonsChanged)
    Q_PROPERTY(bool tertiaryEnabled READ TertiaryEnabled NOTIFY buttonsChanged)
    Q_PROPERTY(bool enabled READ Enabled NOTIFY enabledChanged)
    Q_PROPERTY(bool busy READ Busy NOTIFY buttonsChanged)
    Q_PROPERTY(QString errorMessage READ ErrorMessage NOTIFY errorMessageChanged)
    // The values of the contents the service fills itself.
    Q_PROPERTY(QString text MEMBER m_text NOTIFY valuesChanged)
    Q_PROPERTY(QString watermark MEMBER m_watermark CONSTANT)
    Q_PROPERTY(bool multiLine MEMBER m_multiLine CONSTANT)
    Q_PROPERTY(QStringList items MEMBER m_items CONSTANT)
    Q_PROPERTY(int selectedIndex MEMBER m_selectedIndex NOTIFY valuesChanged)
    // The date dialog's day as local midnight: the date picker works with QML dates, which hold a
    // time of day.
    Q_PROPERTY(QDateTime date READ DateAtMidnight WRITE SetDateAtMidnight NOTIFY valuesChanged)
    Q_PROPERTY(int startMinutes MEMBER m_startMinutes NOTIFY valuesChanged)
    Q_PROPERTY(int endMinutes MEMBER m_endMinutes NOTIFY valuesChanged)

public:
    struct Buttons
    {
        QString PrimaryText;
        Command* PrimaryCommand = nullptr;
        QString SecondaryText;
        Command* SecondaryCommand = nullptr;
        QString TertiaryText;
        Command* TertiaryCommand = nullptr;
    };

    ContentDialogModel(QString title, QString description, QUrl contentSource, QObject* dataContext,
                       const Buttons& buttons, bool keepOpenOnPrimary, bool preventCancel,
                       QString templateName, QObject* parent = nullptr);
    // A dialog that goes before it finished (its service or window closing) resumes its waiter
    // with no button (DialogResult::None), as cancelled.
    ~ContentDialogModel() override;

    QObject* DataContext() const { return m_dataContext; }
    bool HasContent() const { return !m_contentSource.isEmpty(); }
    const QString& Template() const { return m_template; }
    bool PreventCancel() const { return m_preventCancel; }
    // See IDialogViewModel::DialogCancelStopsSave.
    void SetSecondaryStopsPrimary(bool stops) { m_secondaryStopsPrimary = stops; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool Busy() const { return m_busy; }
    QString ErrorMessage() const { return m_errorMessage; }
    bool IsFinished() const { return m_finished; }
    // Whether the waiter resumes because the dialog is being destroyed.
    bool IsGone() const { return m_gone; }
    int Result() const { return m_result; }

    bool PrimaryEnabled() const;
    bool SecondaryEnabled() const;
    bool TertiaryEnabled() const;

    // A click of button 1, 2 or 3 (also by keyboard): hidden or disabled buttons do nothing.
    Q_INVOKABLE void press(int button);
    // Enter: the primary button, when it is shown and enabled.
    Q_INVOKABLE void accept();
    // Escape: closes as the secondary button would, without its command, unless cancelling is
    // prevented.
    Q_INVOKABLE void cancel();

    // Completes the dialog with the result, DialogResult::None (0) when it closes unanswered; a second
    // call raises InvalidOperationError. The caller waiting in WaitFinished resumes inside this call,
    // so the dialog is gone when it returns.
    void Finish(int result);

    // Called when the program's event loop has ended: from then on a dialog that goes unfinished
    // leaves its waiter suspended. The services its callers would return into are going down beside
    // it (a login dialog open at exit resumed its caller into the freed sync service), and the ending
    // process takes the frames with it.
    static void LeaveWaitersFromNowOn();

    // Awaits the result; one waiter per dialog.
    struct FinishedAwaiter
    {
        ContentDialogModel* dialog;
        bool await_ready() const noexcept { return dialog->IsFinished(); }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { dialog->m_waiter = waiter; }
        int await_resume() const noexcept { return dialog->m_result; }
    };
    FinishedAwaiter WaitFinished() { return FinishedAwaiter{this}; }

    void SetBuiltInContent(const QString& kind) { m_builtInContent = kind; }
    void SetText(const QString& text) { m_text = text; }
    QString Text() const { return m_text; }
    void SetWatermark(const QString& watermark, bool multiLine)
    {
        m_watermark = watermark;
        m_multiLine = multiLine;
    }
    void SetItems(const QStringList& items, int selectedIndex)
    {
        m_items = items;
        m_selectedIndex = selectedIndex;
    }
    int SelectedIndex() const { return m_selectedIndex; }
    void SetSelectedIndex(int index);
    QDate Date() const { return m_date; }
    void SetDate(const QDate& date) { m_date = date; }
    QDateTime DateAtMidnight() const { return m_date.startOfDay(); }
    void SetDateAtMidnight(const QDateTime& date);
    int StartMinutes() const { return m_startMinutes; }
    int EndMinutes() const { return m_endMinutes; }
    void SetMinutes(int start, int end)
    {
        m_startMinutes = start;
        m_endMinutes = end;
    }

Q_SIGNALS:
    void finished(int result);
    void buttonsChanged();
    void enabledChanged();
    void errorMessageChanged();
    void valuesChanged();

private:
    Command* CommandOf(int button) const;
    QString TextOf(int button) const;
    bool ButtonEnabled(int button) const;
    // The secondary button while the primary command runs in a dialog whose secondary stops it.
    bool StopsPrimary(int button) const;
    void Watch(Command* command);

    QString m_title;
    QString m_description;
    QUrl m_contentSource;
    QString m_builtInContent;
    QPointer<QObject> m_dataContext;
    QString m_primaryText;
    QString m_secondaryText;
    QString m_tertiaryText;
    QPointer<Command> m_commands[3];
    bool m_keepOpenOnPrimary = false;
    bool m_preventCancel = false;
    bool m_secondaryStopsPrimary = false;
    QString m_template;
    bool m_enabled = true;
    bool m_busy = false;
    QString m_errorMessage;
    int m_result = 0;
    bool m_finished = false;
    std::coroutine_handle<> m_waiter;
    bool m_gone = false;

    QString m_text;
    QString m_watermark;
    bool m_multiLine = false;
    QStringList m_items;
    int m_selectedIndex = -1;
    QDate m_date;
    int m_startMinutes = 0;
    int m_endMinutes = 0;
};

} // namespace vellora
