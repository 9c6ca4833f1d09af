#pragma once

// Key combinations shown as rows of key caps: one cap (LatComboKeycap), one combination given
// as glyphs and key labels (KeyCombo), and the list of combinations of one action
// (ShortcutCombos). They only draw, take no focus, and read to a screen reader as one text.

#include <QString>

class QHBoxLayout;
class QWidget;
struct LatKeyComboToken;

// What the key cap, the combination and the combinations of an action share: how a glyph is
// said, the widget that draws one element of a row, the row's layout and its reading as one
// text.
namespace LatKeyComboRow {

// A glyph as a screen reader should say it; any other label is said as shown.
QString spokenLabel(const QString& label);
QWidget* widgetFor(const LatKeyComboToken& piece);
// A row of fixed size without margins.
QHBoxLayout* layout(QWidget* widget, int spacing);
// KeyCombo and ShortcutCombos read as one text; called from their constructors.
void registerAccessible();

} // namespace LatKeyComboRow
