#pragma once

class QWidget;

// The About page of the settings window: the page frame of the `about` section with the
// about content in a card (radius 18, 28 inside, at least 320 high).
QWidget* latAboutPage();

// The card's measures, for its users and tests.
namespace AboutPageCard {
inline constexpr int padding = 28;
inline constexpr int minimumHeight = 320;
inline constexpr double cornerRadius = 18;
} // namespace AboutPageCard
