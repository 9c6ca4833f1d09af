#pragma once

#include "Core/Settings/LatSettings.h"
#include "Kit/LatHoverButton.h"

#include <QIcon>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <functional>

// The "Add App" button and its menu of running applications. The menu is built afresh each
// time it opens, from the applications running at that moment.
class AddAppRuleMenu : public LatHoverButton
{
    Q_OBJECT
public:
    struct Candidate
    {
        QString bundleId;
        QString name;
        QIcon icon;
    };

    explicit AddAppRuleMenu(std::function<void(const AppRule&)> onAdd, QWidget* parent = nullptr);

    // Whether an identifier already has a rule: the page answers from what it holds, so that
    // a change of the rules costs the menu nothing until it opens.
    void setHasRule(std::function<bool(const QString&)> hasRule) { m_hasRule = std::move(hasRule); }

    // The regular running applications other than this one that have no rule yet, the first
    // instance of each identifier, sorted by name (case-insensitively, ties in listing order).
    QList<Candidate> candidates() const;
    // The menu, once it has been opened.
    QMenu* menu() const { return m_menu; }
    // Builds the items and opens the menu below the button.
    void openMenu();

    static constexpr int faceHeight = 28;
    static constexpr int horizontalPadding = 12;
    static constexpr int symbolSpacing = 5;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void fillMenu();

    std::function<void(const AppRule&)> m_onAdd;
    std::function<bool(const QString&)> m_hasRule;
    QPointer<QMenu> m_menu;
};
