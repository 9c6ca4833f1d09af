#include "Core/Design/LatTheme.h"
#include "Kit/LatMockWindow.h"
#include "test_kit_support.h"

#include <QPainter>
#include <gtest/gtest.h>

TEST(LatMockWindow, ColoursFollowFocusAndAppearance)
{
    struct Case
    {
        bool dark;
        qreal focused;
        qreal outlined;
        qreal dimmed;
        QColor surface;
        QColor firstLight;
        QColor edge;
    };
    const QColor accent(0xE07A4A);
    const QColor faintEdge(0, 0, 0, 64);
    const Case cases[] = {
        {true, 1, 1, 0, QColor(53, 52, 50), QColor(0xFF5F57), accent},
        // Unfocused lights sit on the title bar's own tint.
        {true, 0, 1, 0, QColor(40, 39, 37),
         kit::over(QColor(255, 255, 255, 46), kit::over(QColor(255, 255, 255, 13), QColor(40, 39, 37))), faintEdge},
        {false, 1, 1, 0, QColor(251, 251, 250), QColor(0xFF5F57), accent},
        {false, 0, 0, 0, QColor(230, 228, 224),
         kit::over(QColor(0, 0, 0, 38), kit::over(QColor(0, 0, 0, 9), QColor(230, 228, 224))), faintEdge},
        // Focused but not outlined: the faint edge.
        {false, 1, 0, 0, QColor(251, 251, 250), QColor(0xFF5F57), faintEdge},
        {true, 0, 1, 1, kit::over(QColor(0, 0, 0, 97), QColor(40, 39, 37)), QColor(), faintEdge},
        // Half way through a change of focus: the surface between the two.
        {false, 0.5, 0, 0, LatTheme::mix(QColor(230, 228, 224), QColor(251, 251, 250), 0.5), QColor(), faintEdge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.dark ? "dark" : "light") << " focused " << c.focused << " outlined "
                                        << c.outlined << " dimmed " << c.dimmed);
        QImage image(QSize(80, 60) * 4, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(4);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            LatMockWindow{c.focused, 1, c.outlined, c.dimmed, false, accent}.paint(p, QRectF(10, 10, 60, 40), c.dark);
        }
        EXPECT_TRUE(kit::sameColor(kit::at(image, 40, 35), c.surface));
        if (c.firstLight.isValid()) {
            // The first light: 5 in, centred in the 10-high bar.
            EXPECT_TRUE(kit::sameColor(kit::at(image, 10 + 5 + 1.75, 10 + 5), c.firstLight, 6));
        }
        // The border lies inside the shape, along its bottom edge.
        const QColor expectedEdge = c.edge == accent ? accent : kit::over(c.edge, c.surface);
        EXPECT_TRUE(kit::sameColor(kit::at(image, 40, 49.9), expectedEdge, 8));
    }
}
