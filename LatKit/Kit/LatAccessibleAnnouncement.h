#pragma once

#include <QWidget>

// Says `text` once to a screen reader, without moving the focus: `context`'s window keeps one
// hidden notification that takes the text and is shown again (screen readers speak a
// notification as it appears; see LatAccessibleRefocus.h for why a changed name isn't heard).
// To a reader its parent is the application, not the window:
// Orca presents what appears inside a dialog after the dialog's name and all its texts, so
// the words would be heard twice. Empty text or no screen reader: nothing.
void latAccessibleAnnounce(QWidget* context, const QString& text);

// The notification that latAccessibleAnnounce shows; nothing is drawn of it.
class LatAccessibleAnnouncement : public QWidget
{
    Q_OBJECT

public:
    explicit LatAccessibleAnnouncement(QWidget* window);

    // The window's notification, made on first use.
    static LatAccessibleAnnouncement* of(QWidget* window);
    void say(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
