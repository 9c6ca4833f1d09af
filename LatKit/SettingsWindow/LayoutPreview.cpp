/*
 * Builds the Layout page's live preview from the shared settings store's current settings and
 * rebuilds its settings on every change the store announces.
 */
#include "SettingsWindow/LayoutPreview.h"

#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatSurface.h"
#include "SettingsWindow/StripPreview.h"

QWidget* latLayoutPreview()
{
    auto* preview = new StripPreview(StripPreview::Settings::from(LatSettingsStore::shared().settings()));
    preview->setFixedHeight(int(StripPreview::panelHeight));
    latPanel(preview, StripPreview::panelCornerRadius);
    // The connection's context is the preview, so it ends when the preview is destroyed.
    QObject::connect(&LatSettingsStore::shared(), &LatSettingsStore::settingsChanged, preview, [preview] {
        preview->setSettings(StripPreview::Settings::from(LatSettingsStore::shared().settings()));
    });
    return preview;
}
