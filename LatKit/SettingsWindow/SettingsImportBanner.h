#pragma once

#include <QWidget>
#include <optional>

class SettingsPillButton;

// The offer at the top of the General page to take over an engine configuration that the
// user already had before this application: shown while no settings file exists and a
// candidate file does. The candidate is looked up once, when the banner is made (each visit
// to the page makes a new one). Import copies it over engine.toml and turns custom mode on;
// on success the banner is gone at once, on failure it stays as it was, silently.
class SettingsImportBanner : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsImportBanner(QWidget* parent = nullptr);

    std::optional<QString> importable() const { return m_importable; }
    bool imported() const { return m_imported; }
    // The "Import" button; nullptr when nothing was importable.
    SettingsPillButton* importButton() const { return m_button; }

    // The caption for a candidate file.
    static QString caption(const QString& path);

private:
    void import();

    std::optional<QString> m_importable;
    bool m_imported = false;
    SettingsPillButton* m_button = nullptr;
};
