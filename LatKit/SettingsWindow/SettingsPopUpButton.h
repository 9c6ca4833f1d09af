#pragma once

#include <QComboBox>
#include <QString>
#include <QWidget>

// A pop-up menu of choices (the platform's combo box). To a screen reader a combo box named by
// its accessible name (give it its row's title) with the chosen item's text as its value and
// its accessible description as its description; its list of items is its child. (Qt's own
// reading on Linux names a combo box after its current item and leaves it without a value.)
// The value is also its accessible text, which is where Orca reads it. An item whose text has
// glyphs gives its words in Qt::AccessibleTextRole: value and list read those; otherwise key
// glyphs in an item's label are read in words, in the value and in the list, while the menu
// shows them: "⌥ Option" is read "Option", a lone "⌘" "Command". A new choice made while the
// box has the focus is read again (latAccessibleRefocus).
class SettingsPopUpButton : public QComboBox
{
    Q_OBJECT
public:
    explicit SettingsPopUpButton(QWidget* parent = nullptr);

    // What a screen reader hears for a label: each word of key glyphs ("⌃⌥") in words, left
    // out where the label says those words already.
    static QString spokenText(const QString& label);
};
