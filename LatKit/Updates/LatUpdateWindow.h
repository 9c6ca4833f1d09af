#pragma once

#include "Platform/UpdateFramework.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The update framework's own small window: a running check, the update it found (with the
// release notes when the feed has any), "You're up to date." or why a check failed. It never
// downloads anything: "Download…" opens the update's page in the browser.
class LatUpdateWindow : public QDialog, public LatUpdateUserInterface
{
    Q_OBJECT
public:
    explicit LatUpdateWindow(QWidget* parent = nullptr);

    // Makes this window the framework's user interface; it is created when first needed.
    static void install();

    void showChecking(std::function<void()> cancel) override;
    void showUpdateFound(const LatUpdateItem& update, const QString& currentVersion,
                         std::function<void(Choice)> reply) override;
    void showUpToDate(const QString& currentVersion) override;
    void showCheckFailed(const QString& reason) override;

    void reject() override;

private:
    void reset();
    void present();
    // The window goes away without a choice: a running check stops, an update waits.
    void dismissed();
    void answer(Choice choice);

    QLabel* m_heading;
    QLabel* m_message;
    QProgressBar* m_progress;
    QLabel* m_notesTitle;
    QPlainTextEdit* m_notes;
    QLabel* m_error;
    QPushButton* m_cancel;
    QPushButton* m_later;
    QPushButton* m_download;
    QPushButton* m_ok;

    std::function<void()> m_cancelCheck;
    std::function<void(Choice)> m_reply;
    QUrl m_downloadUrl;
};
