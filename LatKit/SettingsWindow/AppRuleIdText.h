#pragma once

#include <QString>
#include <QWidget>

// A rule's bundle identifier: one line of text that, given less room than it needs, keeps its
// start and end and puts "…" in the middle. A screen reader reads the whole identifier.
class AppRuleIdText : public QWidget
{
    Q_OBJECT
public:
    explicit AppRuleIdText(const QString& text, QWidget* parent = nullptr);
    QString text() const { return m_text; }
    void setText(const QString& text);
    // What is on screen at the current width.
    QString shownText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};
