#include "Onboarding/OnboardingLiveHeader.h"

#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingText.h"

#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

OnboardingLiveHeader::OnboardingLiveHeader(OnboardingPage page, const QString& title,
                                           const std::optional<QString>& subtitle, qreal titleSize, QWidget* parent)
    : QWidget(parent)
    , m_page(page)
    , m_subtitle(subtitle)
    , m_titleSize(titleSize)
    , m_title(title)
    , m_layout(new QVBoxLayout(this))
    , m_header(new OnboardingHeader(page, title, subtitle, titleSize, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_header);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void OnboardingLiveHeader::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_stage != Stage::unseen)
        return;
    // The page reads its state when it shows, after its children have started their
    // entrances: a title changed on this turn still gets the entrance, since nothing has been
    // drawn yet.
    m_stage = Stage::appearing;
    QTimer::singleShot(0, this, [this] { m_stage = Stage::seen; });
}

void OnboardingLiveHeader::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    OnboardingHeader* old = m_header;
    const bool still = m_stage == Stage::seen;
    const bool wasStatic = OnboardingMotion::isStatic();
    // The header starts its entrances as it is made and shown; the still switch skips them
    // for this one header and is put back before anything else runs.
    if (still)
        OnboardingMotion::setStatic(true);
    m_header = new OnboardingHeader(m_page, title, m_subtitle, m_titleSize, this);
    m_layout->replaceWidget(old, m_header);
    if (isVisible())
        m_header->show();
    if (still)
        OnboardingMotion::setStatic(wasStatic);
    old->hide();
    old->deleteLater();
}
