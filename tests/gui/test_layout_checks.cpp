/*
 * Finds layout faults in a widget tree for tests. A recursive walk visits each shown widget under
 * a root and checks its size against the least size a layout would give it and the height its text
 * needs at its width. It then checks the widget's content children for reaching out of it or
 * overlapping each other, collecting one readable line per fault. Mouse-transparent widgets laid
 * over by hand that hold no text or control are passed over as decorations, and scroll-area parts
 * are exempt from size and some overlap checks. The public functions turn the lines into a
 * GoogleTest assertion result, and the test at the end spoils a clean sheet to see each fault
 * named.
 */
#include "test_layout_checks.h"

#include "Kit/LatLabel.h"
#include "Kit/LatSurface.h"
#include "Kit/LatTitle.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <functional>

namespace layoutcheck {

namespace {

QString rectText(const QRect& r)
{
    // A 90×55 widget at 10,10 reads "90×55 at 10,10", the form the expected fault texts begin
    // with.
    return QStringLiteral("%1×%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

QString sizeText(const QSize& s) { return QStringLiteral("%1×%2").arg(s.width()).arg(s.height()); }

// Falls back to the accessible name when the widget shows no text of its own, so an icon button or
// a picture can still be named.
QString textOf(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* text = qobject_cast<const LatLabel*>(widget))
        return text->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && !button->text().isEmpty())
        return button->text();
    return widget->accessibleName();
}

// Buttons count only when they have text. Any other widget counts if accessibility reports it as
// static text.
bool isText(const QWidget* widget)
{
    if (qobject_cast<const QLabel*>(widget) || qobject_cast<const LatLabel*>(widget))
        return true;
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return !button->text().isEmpty();
    const QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget));
    return iface && iface->role() == QAccessible::StaticText;
}

// Anything reachable by Tab, plus buttons, sliders, spin boxes, combo boxes and line edits
// whatever their focus policy.
bool isControl(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) || qobject_cast<const QAbstractButton*>(widget)
           || qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
           || qobject_cast<const QComboBox*>(widget) || qobject_cast<const QLineEdit*>(widget);
}

// Searches nested layouts recursively. A null layout or a widget in none of them gives false,
// which is how a hand-placed overlay is told apart.
bool placedBy(const QLayout* layout, const QWidget* widget)
{
    if (!layout)
        return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget || placedBy(item->layout(), widget))
            return true;
    }
    return false;
}

// Laid over the parent's content by hand and letting the mouse through: see the header.
bool isLaidOver(const QWidget* widget)
{
    // All three must hold: mouse-transparent, having a parent, and not placed by the parent's
    // layout.
    return widget->testAttribute(Qt::WA_TransparentForMouseEvents) && widget->parentWidget()
           && !placedBy(widget->parentWidget()->layout(), widget);
}

bool isScrollViewport(const QWidget* widget)
{
    const auto* area
        = widget->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(widget->parentWidget()) : nullptr;
    // True only for the exact viewport widget of a scroll-area parent.
    return area && area->viewport() == widget;
}

// A scroll area's own parts besides its viewport (the scroll bars' containers and what they
// hold), which the scroll area sizes itself whatever their hints say, or a widget inside one.
bool isScrollAreaPart(const QWidget* widget, const QWidget& root)
{
    // Climbs to the root. If the widget or any ancestor below the root sits directly in a scroll
    // area without being its viewport, it is a part.
    for (const QWidget* w = widget; w && w != &root; w = w->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(w->parentWidget()) && !isScrollViewport(w))
            return true;
    return false;
}

// The least size a layout would give the widget (Qt's qSmartMinSize).
QSize leastSize(const QWidget* widget)
{
    // Shrinkable directions may go down to the minimum hint; the others may not go below the size
    // hint either. A Fixed policy with hint 80 and minimum hint 60 gives 80, while Preferred gives
    // 60. An explicit minimum width or height then overrides the result, even above the maximum.
    const QSize hint = widget->sizeHint();
    // Negative minimum hints count as 0.
    const QSize minimumHint = widget->minimumSizeHint().expandedTo(QSize(0, 0));
    const QSizePolicy policy = widget->sizePolicy();
    QSize least(0, 0);
    if (policy.horizontalPolicy() != QSizePolicy::Ignored)
        least.setWidth(policy.horizontalPolicy() & QSizePolicy::ShrinkFlag
                           ? minimumHint.width()
                           : std::max(hint.width(), minimumHint.width()));
    if (policy.verticalPolicy() != QSizePolicy::Ignored)
        least.setHeight(policy.verticalPolicy() & QSizePolicy::ShrinkFlag
                            ? minimumHint.height()
                            : std::max(hint.height(), minimumHint.height()));
    least = least.boundedTo(widget->maximumSize());
    if (widget->minimumWidth() > 0)
        least.setWidth(widget->minimumWidth());
    if (widget->minimumHeight() > 0)
        least.setHeight(widget->minimumHeight());
    return least;
}

// Holds the root, the collected faults and two memo tables for holds. One Walk serves one run.
class Walk
{
public:
    explicit Walk(const QWidget& root) : m_root(root) {}

    QStringList run()
    {
        visit(&m_root);
        return m_faults;
    }

private:
    bool isShown(const QWidget* widget) const
    {
        // Shown means the root itself, or a widget in the root's window that is not a window of
        // its own and is visible relative to the root.
        return widget == &m_root
               || (widget->window() == m_root.window() && !widget->isWindow() && widget->isVisibleTo(&m_root));
    }

    QList<const QWidget*> shownChildren(const QWidget* parent) const
    {
        QList<const QWidget*> children;
        for (const QObject* object : parent->children())
            if (const auto* child = qobject_cast<const QWidget*>(object); child && isShown(child))
                children.append(child);
        return children;
    }

    // Whether the widget or a shown widget inside it is a text or a control, or with
    // `pictures`, also a named picture.
    bool holds(const QWidget* widget, bool pictures)
    {
        // Separate memos for the two questions, because with pictures an accessible name also
        // counts as content.
        QHash<const QWidget*, bool>& known = pictures ? m_content : m_textOrControl;
        if (const auto it = known.constFind(widget); it != known.constEnd())
            return *it;
        bool found = isControl(widget) || isText(widget) || (pictures && !widget->accessibleName().isEmpty());
        for (const QWidget* child : shownChildren(widget))
            found = holds(child, pictures) || found;
        known.insert(widget, found);
        return found;
    }

    // Content, and not one of the decorations that the kit lays over content on purpose.
    bool takesPart(const QWidget* widget)
    {
        // A decoration is laid over and holds no text or control. A mouse-transparent title is
        // still content, as the last test case checks.
        const bool decoration = isLaidOver(widget) && !holds(widget, false);
        return !decoration && holds(widget, true);
    }

    void fault(const QString& line) { m_faults.append(line); }

    void checkSize(const QWidget* widget)
    {
        // Scroll-area parts are sized by the area itself, so their hints are not held against
        // them.
        if (isScrollAreaPart(widget, m_root))
            return;
        const QSize size = widget->size();
        const QSize least = leastSize(widget);
        const bool heightForWidth = widget->hasHeightForWidth();
        // For height-for-width widgets only the width is tested here. Their height is checked
        // below, against what they need at their actual width.
        if (size.width() < least.width() || (!heightForWidth && size.height() < least.height()))
            fault(QStringLiteral("cut: %1 is %2, needs at least %3")
                      .arg(describe(widget), rectText(widget->geometry()),
                           sizeText(heightForWidth ? QSize(least.width(), size.height()) : least)));
        if (heightForWidth && widget->sizePolicy().verticalPolicy() != QSizePolicy::Ignored) {
            // A layout may squeeze what it holds down to their minimums; a text can't go below
            // the height of its lines.
            const int needed = widget->layout() ? widget->layout()->totalMinimumHeightForWidth(size.width())
                                                : widget->heightForWidth(size.width());
            if (size.height() < needed)
                fault(QStringLiteral("cut: %1 is %2, needs %3 high at that width")
                          .arg(describe(widget), rectText(widget->geometry()))
                          .arg(needed));
        }
        // A text button narrower than its size hint is reported even when its policy would let it
        // shrink.
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget);
            button && !button->text().isEmpty() && size.width() < button->sizeHint().width())
            fault(QStringLiteral("cut: %1 is %2 wide, its text needs %3")
                      .arg(describe(widget))
                      .arg(size.width())
                      .arg(button->sizeHint().width()));
    }

    void checkChildren(const QWidget* parent)
    {
        QList<const QWidget*> content;
        for (const QWidget* child : shownChildren(parent))
            if (takesPart(child))
                content.append(child);
        // Inside a scroll viewport children are not required to fit within the viewport's
        // rectangle.
        if (!isScrollViewport(parent)) {
            for (const QWidget* child : content)
                if (!parent->rect().contains(child->geometry()))
                    fault(QStringLiteral("cut: %1 (%2) reaches out of %3 (%4)")
                              .arg(describe(child), rectText(child->geometry()), describe(parent),
                                   sizeText(parent->size())));
        }
        // A scroll bar laid over its viewport (the settings pages' overlay bar) overlaps it on
        // purpose; the content it scrolls keeps clear of it by its own margin.
        const bool scrollArea = qobject_cast<const QAbstractScrollArea*>(parent);
        // Tests each pair once. A pair with a scroll-area part is excused only when the parent
        // itself is a scroll area.
        for (qsizetype i = 0; i < content.size(); ++i)
            for (qsizetype j = i + 1; j < content.size(); ++j)
                if (!(scrollArea && (isScrollAreaPart(content[i], m_root) || isScrollAreaPart(content[j], m_root)))
                    && content[i]->geometry().intersects(content[j]->geometry()))
                    fault(QStringLiteral("overlap: %1 (%2) and %3 (%4) in %5")
                              .arg(describe(content[i]), rectText(content[i]->geometry()), describe(content[j]),
                                   rectText(content[j]->geometry()), describe(parent)));
    }

    void visit(const QWidget* widget)
    {
        // Each widget is checked for its own size, then as a parent, before its shown children are
        // visited depth first.
        checkSize(widget);
        checkChildren(widget);
        for (const QWidget* child : shownChildren(widget))
            visit(child);
    }

    const QWidget& m_root;
    QStringList m_faults;
    QHash<const QWidget*, bool> m_content;
    QHash<const QWidget*, bool> m_textOrControl;
};

::testing::AssertionResult result(const QStringList& faults)
{
    // An empty list passes. Otherwise the message gives the count and one indented line per fault.
    if (faults.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << faults.size() << " layout fault(s):\n  "
                                         << qPrintable(faults.join(QStringLiteral("\n  ")));
}

} // namespace

QString describe(const QWidget* widget)
{
    auto label = [](const QWidget* w) {
        // The class name, then #objectName, then the quoted text. Text longer than 48 characters
        // is cut to 47 plus an ellipsis.
        QString name = QString::fromLatin1(w->metaObject()->className());
        if (!w->objectName().isEmpty())
            name += QLatin1Char('#') + w->objectName();
        QString text = textOf(w).simplified();
        if (text.size() > 48)
            text = text.left(47) + QChar(0x2026);
        if (!text.isEmpty())
            name += QStringLiteral(" “%1”").arg(text);
        return name;
    };
    // A plain widget without a name or a text tells nothing by itself.
    auto anonymous = [&](const QWidget* w) { return label(w) == QLatin1String("QWidget"); };
    QString name = label(widget);
    // Only widgets with no name and no text get a place. The climb goes past plain unnamed
    // QWidgets and stops at the first one that says more, or at the top.
    if (widget->objectName().isEmpty() && textOf(widget).isEmpty() && widget->parentWidget()) {
        // Known by where it is: in the nearest container that says what it is.
        const QWidget* place = widget->parentWidget();
        while (anonymous(place) && place->parentWidget())
            place = place->parentWidget();
        name += QStringLiteral(" in ") + label(place);
    }
    return name;
}

// A fresh Walk on each call, so memos never carry over between trees.
QStringList faults(const QWidget& root) { return Walk(root).run(); }

QStringList sizeFaults(const QWidget& window, QSize intended)
{
    // Only an exact match passes; any other size gives one fault line.
    if (window.size() == intended)
        return {};
    return {
        QStringLiteral("size: %1 is %2, not %3").arg(describe(&window), sizeText(window.size()), sizeText(intended))};
}

::testing::AssertionResult nothingCutOrOverlapping(const QWidget& root) { return result(faults(root)); }

::testing::AssertionResult nothingCutOrOverlapping(const QWidget& window, QSize intended)
{
    // The size fault comes first in the list.
    return result(sizeFaults(window, intended) + faults(window));
}

} // namespace layoutcheck

// The check itself

// Each case spoils a clean sheet in one way; the check must name what it spoiled. The clean
// sheet has a card's border laid over everything, which the check must pass over.
TEST(LayoutChecks, NameWhatIsCutOrOverlappingAndPassOverTheKitsDecorations)
{
    struct Sheet
    {
        QWidget window;
        LatTitle* title = new LatTitle(QStringLiteral("Arrange your windows"), 20, &window);
        QPushButton* button = new QPushButton(QStringLiteral("Continue"), &window);

        // Builds a sheet that passes: the title gets its one-line width and the height it needs at
        // that width, and the button gets its hint at 10,70, below the title.
        Sheet()
        {
            latCard(&window, 12);
            window.resize(320, 120);
            title->setObjectName(QStringLiteral("heading"));
            const int width = title->sizeHint().width();
            title->setGeometry(10, 10, width, title->heightForWidth(width));
            button->setGeometry(QRect(QPoint(10, 70), button->sizeHint()));
        }
    };
    {
        Sheet clean;
        // Passing the intended size also checks that the window is exactly 320×120.
        EXPECT_TRUE(layoutcheck::nothingCutOrOverlapping(clean.window, {320, 120}));
    }
    const struct
    {
        const char* what;
        std::function<void(Sheet&)> spoil;
        const char* fault;
    } cases[] = {
        {"a title given one line where it needs more", [](Sheet& s) { s.title->resize(90, s.title->height()); },
         "cut: LatTitle#heading “Arrange your windows” is 90×"},
        {"a title narrower than its longest word", [](Sheet& s) { s.title->setGeometry(10, 10, 30, 55); },
         "cut: LatTitle#heading “Arrange your windows” is 30×55 at 10,10, needs at least"},
        {"a button narrower than its text", [](Sheet& s) { s.button->resize(30, s.button->height()); },
         "cut: QPushButton “Continue” is 30 wide, its text needs"},
        {"a text reaching past the window's edge", [](Sheet& s) { s.title->move(250, 10); },
         "cut: LatTitle#heading “Arrange your windows” ("},
        {"a button over the title", [](Sheet& s) { s.button->move(40, 20); },
         "overlap: LatTitle#heading “Arrange your windows” ("},
        {"a button over a title that lets the mouse through: a text, not a decoration",
         [](Sheet& s) {
             s.title->setAttribute(Qt::WA_TransparentForMouseEvents);
             s.button->move(40, 20);
         },
         "overlap: LatTitle#heading “Arrange your windows” ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sheet sheet;
        c.spoil(sheet);
        const QStringList faults = layoutcheck::faults(sheet.window);
        const QString expected = QString::fromUtf8(c.fault);
        // Faults are matched by their start, because the heights and needs after it depend on
        // fonts.
        EXPECT_TRUE(std::any_of(faults.begin(), faults.end(), [&](const QString& f) { return f.startsWith(expected); }))
            << qPrintable(faults.join('\n'));
        EXPECT_FALSE(layoutcheck::nothingCutOrOverlapping(sheet.window));
    }
    // The size fault names the window by class alone, since it has no name, no text and no parent.
    Sheet resized;
    EXPECT_EQ(layoutcheck::sizeFaults(resized.window, {720, 520}),
              QStringList{"size: QWidget is 320×120, not 720×520"});
}
