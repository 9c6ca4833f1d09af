#pragma once

#include <QWidget>

class QVariantAnimation;

// The look of a row or block that doesn't apply now: it takes no input (setEnabled(false))
// and is drawn at LatTheme::disabledOpacity; undone with `disabled` false.
void settingsApplyDisabledLook(QWidget* widget, bool disabled);

// Fades a block between full opacity and the disabled look with LatTheme::ease (at once under
// reduce motion). Dimming takes the input away at once; undimming gives it back at once and
// then fades the dimming out. Back at full opacity the block draws directly again (the
// effect goes), as settingsApplyDisabledLook leaves it.
class SettingsDisabledFade : public QObject
{
    Q_OBJECT
public:
    // The block starts undimmed; the fade belongs to it.
    explicit SettingsDisabledFade(QWidget* block);

    bool dimmed() const { return m_dimmed; }
    // Unanimated, the block lands at once; a fade under way starts from where it is.
    void setDimmed(bool dimmed, bool animated);
    // The block's opacity now: 1 without the effect.
    qreal opacity() const;

private:
    QWidget* m_block;
    QVariantAnimation* m_fade;
    bool m_dimmed = false;
};
