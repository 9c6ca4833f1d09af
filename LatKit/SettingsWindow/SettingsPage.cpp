#include "SettingsWindow/SettingsPage.h"

#include "Kit/LatThinScrollBar.h"

#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <functional>

namespace {

// What the page scrolls: the column, at most 640 wide, at the left of the full width. The
// height it asks for is the column's height at the width the column gets, so wrapped texts
// are measured at the width they are drawn at.
class PageCanvas : public QWidget
{
public:
    PageCanvas(QWidget* column, QWidget* parent = nullptr) : QWidget(parent), m_column(column)
    {
        column->setParent(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    // Called whenever the column's height for the canvas's width may have changed.
    std::function<void()> onContentChanged;

    static int columnWidth(int width) { return std::min(width, SettingsPage::maximumColumnWidth); }

    bool hasHeightForWidth() const override { return true; }
    // Remembered for the last two widths until the content changes: the page's fit asks at two
    // widths on every layout request, and the column's layout keeps only one, so each question
    // measured the whole page again.
    int heightForWidth(int width) const override
    {
        for (const auto& [w, h] : m_heights)
            if (w == width && w > 0)
                return h;
        const int height = m_column->heightForWidth(columnWidth(width));
        m_heights[m_nextHeight] = {width, height};
        m_nextHeight = 1 - m_nextHeight;
        return height;
    }
    QSize sizeHint() const override
    {
        const int width = columnWidth(m_column->sizeHint().width());
        return {width, heightForWidth(width)};
    }
    QSize minimumSizeHint() const override { return m_column->minimumSizeHint(); }

protected:
    void resizeEvent(QResizeEvent*) override { placeColumn(); }
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            forgetHeights(); // changes made while hidden send no layout request here
        if (event->type() == QEvent::LayoutRequest) {
            forgetHeights();
            placeColumn();
            updateGeometry();
            if (onContentChanged)
                onContentChanged();
        }
        return QWidget::event(event);
    }

private:
    void placeColumn() { m_column->setGeometry(0, 0, columnWidth(width()), height()); }
    void forgetHeights() { m_heights = {}; }

    QWidget* m_column;
    mutable std::array<std::pair<int, int>, 2> m_heights{};
    mutable int m_nextHeight = 0;
};

} // namespace

SettingsPage::SettingsPage(SettingsSection section, Scrolls scrolls, QWidget* parent)
    : QWidget(parent)
    , m_section(section)
    , m_header(new SettingsPageHeader(section))
    , m_column(new QWidget)
    , m_columnLayout(new QVBoxLayout(m_column))
{
    m_columnLayout->setContentsMargins(padding);
    m_columnLayout->setSpacing(spacing);
    auto* headerBox = new QVBoxLayout;
    headerBox->setContentsMargins(0, 0, 0, headerBottomPadding);
    headerBox->addWidget(m_header);
    m_columnLayout->addLayout(headerBox);
    // Below the content: a page shorter than its window keeps its content at the top.
    m_columnLayout->addStretch(1);

    auto* canvas = new PageCanvas(m_column);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (scrolls == Scrolls::no) {
        layout->addWidget(canvas);
        return;
    }

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The bar lies in the page's right margin, over the viewport: a page that scrolls keeps the
    // width of one that doesn't, so the rows laid out on one line at the window's first size
    // (the width chips) stay so whether or not the page is taller than the window.
    latThinScrollBar(m_scrollArea->verticalScrollBar(), LatScrollBarPlacement::overlay);
    // Not a Tab stop of its own: it would hold the focus with nothing to show for it. Tabbing to
    // a control below the fold scrolls it into view.
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    // The page sizes the canvas itself (see fit below): QScrollArea's own resizing measures a
    // height-for-width widget at its preferred width, not at the width it is shown at.
    m_scrollArea->setWidgetResizable(false);
    m_scrollArea->setWidget(canvas);
    // Transparent throughout, so the window's background shows behind the page.
    m_scrollArea->setAutoFillBackground(false);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    canvas->setAutoFillBackground(false);
    layout->addWidget(m_scrollArea);

    QWidget* viewport = m_scrollArea->viewport();
    QScrollArea* area = m_scrollArea;
    QPointer<PageCanvas> guardedCanvas = canvas;
    auto fit = [viewport, area, guardedCanvas] {
        if (!guardedCanvas)
            return;
        int width = viewport->width();
        // A page that grows taller as it gets narrower (wrapping text) can need the bar only
        // because the bar takes width: once measured at a narrow width it would keep a bar it
        // doesn't need. When the page fits the room the bar would leave, it takes that room.
        const QSize room = area->maximumViewportSize();
        if (width < room.width() && guardedCanvas->heightForWidth(room.width()) <= room.height())
            width = room.width();
        const int height = std::max(viewport->height(), guardedCanvas->heightForWidth(width));
        if (guardedCanvas->size() != QSize(width, height))
            guardedCanvas->resize(width, height);
    };
    canvas->onContentChanged = fit;

    // The viewport changes width with the window and when the scroll bar comes or goes.
    class ViewportWatcher : public QObject
    {
    public:
        ViewportWatcher(QObject* parent, std::function<void()> fit) : QObject(parent), m_fit(std::move(fit)) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Resize)
                m_fit();
            return false;
        }

    private:
        std::function<void()> m_fit;
    };
    viewport->installEventFilter(new ViewportWatcher(viewport, fit));
}

void SettingsPage::addContent(QWidget* widget)
{
    // Before the closing stretch.
    m_columnLayout->insertWidget(m_columnLayout->count() - 1, widget);
}
