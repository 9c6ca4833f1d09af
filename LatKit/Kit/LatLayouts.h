#pragma once

#include <QHBoxLayout>
#include <QVBoxLayout>

// Tight box layouts on `owner`: no margins, `spacing` between items. Most of the app's rows and
// columns set their own room around them, so these start from none.

inline QHBoxLayout* latRowLayout(QWidget* owner, int spacing)
{
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

inline QVBoxLayout* latColumnLayout(QWidget* owner, int spacing)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}
