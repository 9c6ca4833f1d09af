#pragma once

#include "Core/App/LatOnboarding.h"

#include <QString>
#include <QWidget>
#include <optional>

class OnboardingHeader;
class QShowEvent;
class QVBoxLayout;

// The header of a page whose title follows what the page shows (a permission, a count).
// OnboardingHeader fixes its title when it is made, so a new title puts a fresh header in its
// place: before the page has shown, and on the turn it first shows, the fresh header plays the
// entrance as the first would have; later it takes the place as it is, since a title that
// changes while the reader looks at it shouldn't blur in again.
class OnboardingLiveHeader : public QWidget
{
    Q_OBJECT
public:
    OnboardingLiveHeader(OnboardingPage page, const QString& title, const std::optional<QString>& subtitle,
                         qreal titleSize, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    // The header shown now; a new title replaces it.
    OnboardingHeader* header() const { return m_header; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class Stage { unseen, appearing, seen };

    OnboardingPage m_page;
    std::optional<QString> m_subtitle;
    qreal m_titleSize;
    QString m_title;
    QVBoxLayout* m_layout;
    OnboardingHeader* m_header;
    Stage m_stage = Stage::unseen;
};
