/*
 * Serves as the update framework's single window for four states: a running check, a found update,
 * up to date and a failed check. Each show method first calls reset, which hides every optional
 * widget and drops the stored callbacks and download address, then shows only its own widgets,
 * sets its default button and presents the window. A running check keeps its cancel callback and a
 * found update its reply callback; each is taken out with std::exchange before it runs, so it runs
 * at most once, whether Cancel, Later, Download or Escape and the close button come first.
 */
#include "Updates/LatUpdateWindow.h"

#include "Base/LatSharedInstance.h"

#include "Core/App/LatApp.h"
#include "Kit/LatWindowRouter.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

LatUpdateWindow::LatUpdateWindow(QWidget* parent)
    : QDialog(parent)
    , m_heading(new QLabel)
    , m_message(new QLabel)
    , m_progress(new QProgressBar)
    , m_notesTitle(new QLabel(tr("Release notes")))
    , m_notes(new QPlainTextEdit)
    , m_error(new QLabel)
    , m_cancel(new QPushButton(tr("Cancel")))
    , m_later(new QPushButton(tr("Later")))
    , m_download(new QPushButton(tr("Download…")))
    , m_ok(new QPushButton(tr("OK")))
{
    setWindowTitle(tr("Software Update"));
    // The window is not modal, so the rest of the application stays usable while it is open.
    setModal(false);
    setFixedWidth(440);

    QFont headingFont = m_heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.15);
    m_heading->setFont(headingFont);
    m_heading->setObjectName(QStringLiteral("updateHeading"));
    // Everything shown here may come from the feed: never read it as rich text.
    for (QLabel* label : {m_heading, m_message, m_error}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
    }
    m_message->setObjectName(QStringLiteral("updateMessage"));
    m_error->setObjectName(QStringLiteral("updateError"));
    m_progress->setRange(0, 0); // busy: a feed has no useful progress
    m_progress->setTextVisible(false);
    m_notes->setObjectName(QStringLiteral("updateNotes"));
    m_notes->setReadOnly(true);
    m_notes->setFixedHeight(160);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // With autoDefault off, only the button given setDefault by the current state reacts to
    // Return.
    for (QPushButton* button : {m_cancel, m_ok, m_later, m_download}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(10);
    layout->addWidget(m_heading);
    layout->addWidget(m_message);
    layout->addWidget(m_progress);
    layout->addWidget(m_notesTitle);
    layout->addWidget(m_notes);
    layout->addWidget(m_error);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    // The window hides first; the callback is emptied before it runs, so it runs once even if it
    // shows another state of this window.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        hide();
        if (auto cancel = std::exchange(m_cancelCheck, {}))
            cancel();
    });
    connect(m_later, &QPushButton::clicked, this, [this] { answer(Choice::later); });
    // The update's page is opened in the browser, then the framework is told the answer was
    // download.
    connect(m_download, &QPushButton::clicked, this, [this] {
        QDesktopServices::openUrl(m_downloadUrl);
        answer(Choice::download);
    });
    // OK only hides: in the states that show it, reset has already dropped both callbacks.
    connect(m_ok, &QPushButton::clicked, this, &QWidget::hide);
    reset();
}

void LatUpdateWindow::install()
{
    // The provider hands out the shared instance, built by the lambda on the first request.
    LatUpdateUserInterface::setProvider([]() -> LatUpdateUserInterface* {
        // Like the application's other windows it lives until the process ends; closing it
        // only hides it.
        return &LatSharedInstance<LatUpdateWindow>::get([] { return new LatUpdateWindow; });
    });
}

void LatUpdateWindow::reset()
{
    m_cancelCheck = {};
    m_reply = {};
    m_downloadUrl = QUrl();
    for (QWidget* w : std::initializer_list<QWidget*>{m_message, m_progress, m_notesTitle, m_notes, m_error, m_cancel,
                                                      m_later, m_download, m_ok})
        w->hide();
    m_notes->clear();
}

void LatUpdateWindow::present()
{
    // The window's height follows the widgets the state shows; the width stays fixed at 440.
    adjustSize();
    // Inside the screen's usable area like the windows opened by id.
    LatWindowRouter::shared().keepOnScreen(this);
    // A minimized window is restored rather than only shown, then raised and activated.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void LatUpdateWindow::showChecking(std::function<void()> cancel)
{
    reset();
    m_cancelCheck = std::move(cancel);
    m_heading->setText(tr("Checking for updates…"));
    m_progress->show();
    m_cancel->show();
    // Return cancels the check.
    m_cancel->setDefault(true);
    present();
}

void LatUpdateWindow::showUpdateFound(const LatUpdateItem& update, const QString& currentVersion,
                                      std::function<void(Choice)> reply)
{
    reset();
    m_reply = std::move(reply);
    m_downloadUrl = update.downloadUrl;
    m_heading->setText(tr("A new version of %1 is available.").arg(LatApp::name()));
    m_message->setText(
        tr("%1 %2 is available; you have %3.").arg(LatApp::name(), update.displayVersion, currentVersion));
    m_message->show();
    // Notes made only of whitespace leave the notes title and box hidden.
    if (!update.notes.trimmed().isEmpty()) {
        m_notes->setPlainText(update.notes);
        m_notesTitle->show();
        m_notes->show();
    }
    m_later->show();
    m_download->show();
    m_download->setDefault(true);
    present();
}

void LatUpdateWindow::showUpToDate(const QString& currentVersion)
{
    reset();
    m_heading->setText(tr("You're up to date."));
    m_message->setText(tr("%1 %2 is the newest version available.").arg(LatApp::name(), currentVersion));
    m_message->show();
    m_ok->show();
    m_ok->setDefault(true);
    present();
}

void LatUpdateWindow::showCheckFailed(const QString& reason)
{
    reset();
    m_heading->setText(tr("Couldn't check for updates."));
    m_error->setText(reason);
    m_error->show();
    m_ok->show();
    m_ok->setDefault(true);
    present();
}

void LatUpdateWindow::answer(Choice choice)
{
    hide();
    // The reply is taken out before it runs, so a second click or a later close cannot answer
    // again.
    if (auto reply = std::exchange(m_reply, {}))
        reply(choice);
}

void LatUpdateWindow::dismissed()
{
    // A running check is cancelled and a found update is answered as later; in the up-to-date and
    // failed states both are empty and nothing runs.
    if (auto cancel = std::exchange(m_cancelCheck, {}))
        cancel();
    if (auto reply = std::exchange(m_reply, {}))
        reply(Choice::later);
}

// Escape and the title bar's close button both come here (QDialog turns a close into reject).
void LatUpdateWindow::reject()
{
    // The base reject hides the dialog before the pending callbacks run.
    QDialog::reject();
    dismissed();
}
