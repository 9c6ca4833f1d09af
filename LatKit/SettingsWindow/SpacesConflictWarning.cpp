/*
 * Builds a boxed warning: a triangle symbol in a top-aligned column beside a column holding the
 * title above the wrapping explanation, painted over a faint warning-coloured rounded fill with a
 * stronger border. Every size hint is passed through from the layout, so the box grows taller as
 * the explanation wraps at narrower widths. The widget repaints whenever the shared appearance
 * changes, so the painted fill and border pick up the current warning colour.
 */
#include "SettingsWindow/SpacesConflictWarning.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleLeaf.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatLabel.h"
#include "Kit/LatSurface.h"
#include "Kit/LatSymbolView.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QString>
#include <QVBoxLayout>

namespace {

void installAccessibleFactory()
{
    // A function-local static is initialized only once, so only the first warning built constructs
    // this registration; later constructions reuse it.
    static const LatAccessibleRegistration registration{
        // One line to a screen reader, named by its title and described by its explanation;
        // the triangle beside them is drawn, not read.
        {"SpacesConflictWarning", latAccessibleLeaf<QAccessible::StaticText>},
    };
}

} // namespace

SpacesConflictWarning::SpacesConflictWarning(QWidget* parent)
    : QWidget(parent)
    , m_title(
          new LatLabel(QCoreApplication::translate("GesturesPage", "3 fingers conflicts with the macOS Spaces swipe"),
                       LatTheme::sans(12, QFont::Medium), LatTheme::ink))
    , m_detail(new LatLabel(
          QCoreApplication::translate("GesturesPage",
                                      "Use 4 fingers, or turn off \u201CSwipe between full-screen apps\u201D in System "
                                      "Settings \u203A Trackpad \u203A More Gestures."),
          LatTheme::sans(11.5, QFont::Normal), LatTheme::muted))
{
    installAccessibleFactory();
    // Read back from the label after it is built, so the spoken name is the translated title
    // exactly as shown.
    setAccessibleName(m_title->text());
    // "›" between the steps of a path is read as a pause.
    setAccessibleDescription(QString(m_detail->text()).replace(QStringLiteral(" \u203A "), QStringLiteral(", ")));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(10);
    auto* symbol = new LatSymbolView(QStringLiteral("exclamationmark.triangle"), 12, QFont::Medium, LatTheme::warning);
    // The 1-pixel top margin and the trailing stretch keep the triangle at the top next to the
    // title, instead of centred, when the explanation wraps onto more lines.
    auto* symbolBox = new QVBoxLayout;
    symbolBox->setContentsMargins(0, 1, 0, 0);
    symbolBox->addWidget(symbol);
    symbolBox->addStretch(1);
    layout->addLayout(symbolBox);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(m_title);
    texts->addWidget(m_detail);
    // Stretch factor 1 gives the texts all the width the triangle column does not need.
    layout->addLayout(texts, 1);
    QObject::connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

// Forwarded to the layout so a wrapped explanation raises the height; hasHeightForWidth returning
// true makes parent layouts ask.
int SpacesConflictWarning::heightForWidth(int width) const { return layout()->heightForWidth(width); }

QSize SpacesConflictWarning::sizeHint() const { return layout()->sizeHint(); }

QSize SpacesConflictWarning::minimumSizeHint() const { return layout()->minimumSize(); }

void SpacesConflictWarning::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = LatTheme::warning;
    // Scaling the existing alpha keeps the ratio for a translucent theme colour: an opaque warning
    // gives a fill alpha of 0.08 and a border alpha of 0.28.
    fill.setAlphaF(fill.alphaF() * 0.08f);
    QColor border = LatTheme::warning;
    border.setAlphaF(border.alphaF() * 0.28f);
    // Fill and border share one rectangle and radius, so the stroke follows the fill's edge.
    const QRectF shape(rect());
    LatSurface::fill(p, shape, cornerRadius, fill);
    LatSurface::strokeBorder(p, shape, cornerRadius, border);
}
