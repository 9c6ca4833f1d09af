#pragma once

#include <QIcon>
#include <QWidget>

// The application's icon in a rule's row, drawn to fill its square. A screen reader skips it:
// it stands beside the name.
class AppRuleIconView : public QWidget
{
    Q_OBJECT
public:
    explicit AppRuleIconView(const QIcon& icon, QWidget* parent = nullptr);
    void setIcon(const QIcon& icon);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon m_icon;
};
