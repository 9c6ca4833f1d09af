#include "SettingsWindow/GeneralSettingsView.h"

#include "Base/LatAtomicFile.h"
#include "Core/App/LatPaths.h"
#include "Core/Engine/EngineController.h"
#include "Core/Services/LatSetupChecker.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatAccessibleAnnouncement.h"
#include "Kit/LatLabel.h"
#include "Kit/LatPickerBinding.h"
#include "Kit/LatSegmentedPicker.h"
#include "Kit/LatTextPicture.h"
#include "Platform/SettingsLink.h"
#include "Platform/Workspace.h"
#include "SettingsWindow/SettingsDivider.h"
#include "SettingsWindow/SettingsFittingRow.h"
#include "SettingsWindow/SettingsGroup.h"
#include "SettingsWindow/SettingsImportBanner.h"
#include "SettingsWindow/SettingsPillButton.h"
#include "SettingsWindow/SettingsPillButtonStyle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QTextBoundaryFinder>
#include <QUrl>
#include <cmath>

namespace {

// A trailing control of several pieces side by side, vertically centred.
QWidget* trailingStack(std::initializer_list<QWidget*> pieces, int spacing)
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* piece : pieces)
        layout->addWidget(piece, 0, Qt::AlignVCenter);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

// The narrowest a text of paths and messages can be laid out: its widest piece between two
// places where a line may break (after a "/" as well as at spaces), capped so that one long
// token can't hold the whole row apart. LatLabel alone counts only spaces as break points.
void fitCaptionWidth(SettingsRow* row)
{
    LatLabel* caption = row->captionText();
    if (!caption)
        return;
    constexpr int cap = 160;
    const QString text = caption->text();
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qreal widest = 0;
    qsizetype start = 0;
    while (breaks.toNextBoundary() != -1) {
        const qsizetype end = breaks.position();
        widest = std::max(widest, latTextAdvance(caption->font(), text.mid(start, end - start).trimmed()));
        start = end;
    }
    caption->setMinimumWidth(std::min(cap, int(std::ceil(widest)) + 1));
}

} // namespace

QWidget* latGeneralPage() { return new GeneralSettingsView; }

GeneralSettingsView::GeneralSettingsView(QWidget* parent)
    : SettingsPage(SettingsSection::general, Scrolls::yes, parent)
    , m_loginStatus(LatLoginItemService::shared().status())
{
    LatSettingsStore& store = LatSettingsStore::shared();

    // 1. The import offer (nothing when there is nothing to import).
    m_importBanner = new SettingsImportBanner;
    addContent(m_importBanner);

    // 2. Startup.
    auto* startup = new SettingsGroup(tr("Startup"));
    m_loginRow = new SettingsToggleRow(tr("Start at login"), {}, QStringLiteral("power"));
    connect(m_loginRow, &SettingsToggleRow::toggledByUser, this, &GeneralSettingsView::setStartAtLogin);
    startup->addWidget(m_loginRow);
    m_approvalDivider = new SettingsDivider;
    m_approvalDivider->hide();
    startup->addWidget(m_approvalDivider);
    m_openLoginItems = new SettingsPillButton(SettingsPillButtonStyle::Kind::secondary, tr("Open Login Items"));
    m_approvalRow = new SettingsRow(tr("Approval needed"),
                                    tr("Allow Lattimo in System Settings \u203A General \u203A Login Items."),
                                    QStringLiteral("exclamationmark.triangle.fill"), {}, m_openLoginItems);
    m_approvalRow->hide();
    startup->addWidget(m_approvalRow);
    // The desktop has no Login Items pane: the request goes where the set-up check's fixes go.
    connect(m_openLoginItems, &QAbstractButton::clicked, this,
            [] { LatSettingsLinkService::shared().open(QUrl(LatSetupChecker::loginItemsURL)); });
    addContent(startup);

    // 3. Appearance.
    auto* appearance = new SettingsGroup(tr("Appearance"));
    QStringList segments;
    for (const auto mode : LatSettings::AppearanceMode::allCases()) {
        switch (mode) {
        case LatSettings::AppearanceMode::system: segments << tr("Automatic"); break;
        case LatSettings::AppearanceMode::light: segments << tr("Light"); break;
        case LatSettings::AppearanceMode::dark: segments << tr("Dark"); break;
        }
    }
    m_appearancePicker = new LatSegmentedPicker(segments);
    m_appearancePicker->setAccessibleName(tr("Lattimo windows"));
    latBindPicker(m_appearancePicker, LatSettings::AppearanceMode::allCases(),
                  store.binding(&LatSettings::appearance, &LatSettings::setAppearance));
    appearance->addWidget(new SettingsFittingRow(
        tr("Lattimo windows"), tr("Light or dark look for Settings and onboarding. Other apps aren't changed."),
        QStringLiteral("circle.lefthalf.filled"), m_appearancePicker));
    addContent(appearance);

    // 4. Engine.
    auto* engineGroup = new SettingsGroup(tr("Engine"));
    EngineController& engine = EngineController::shared();
    m_enginePill = new EngineStatusPill(engine.state());
    m_restart = new SettingsPillButton(SettingsPillButtonStyle::Kind::secondary, tr("Restart"));
    // The button's word alone doesn't say what restarts.
    m_restart->setAccessibleDescription(tr("Restart the engine"));
    connect(m_restart, &QAbstractButton::clicked, this, [this] {
        m_restartPending = true;
        // The controller starts again once the old process has exited.
        EngineController& controller = EngineController::shared();
        controller.stop();
        controller.start();
    });
    m_engineRow = new SettingsRow(tr("Tiling engine"), {}, QStringLiteral("cpu"), {},
                                  trailingStack({m_enginePill, m_restart}, 10));
    engineGroup->addWidget(m_engineRow);
    connect(&engine, &EngineController::stateChanged, this, &GeneralSettingsView::showEngineState);
    addContent(engineGroup);

    // 5. Config file.
    auto* config = new SettingsGroup(tr("Config file"),
                                     tr("While this is on, this window stops writing engine.toml, so your hand "
                                        "edits are kept. The engine reloads the file as soon as you save it."));
    m_customConfigRow = new SettingsToggleRow(tr("Use custom config file"), tr("Edit engine.toml by hand"),
                                              QStringLiteral("doc.text"));
    m_customConfigRow->bind(store.binding(&LatSettings::useCustomConfigFile));
    m_reveal = new SettingsPillButton(SettingsPillButtonStyle::Kind::secondary, tr("Reveal"));
    m_openInEditor = new SettingsPillButton(SettingsPillButtonStyle::Kind::secondary, tr("Open in Editor"));
    m_reveal->setAccessibleDescription(tr("Reveal engine.toml in the file manager"));
    m_openInEditor->setAccessibleDescription(tr("Open engine.toml in a text editor"));
    connect(m_reveal, &QAbstractButton::clicked, this, &GeneralSettingsView::revealConfig);
    connect(m_openInEditor, &QAbstractButton::clicked, this, &GeneralSettingsView::openConfig);
    const QString configPath = LatPaths::engineConfigFile();
    m_configFileRow = new SettingsRow(QFileInfo(configPath).fileName(), abbreviatingHome(configPath, QDir::homePath()),
                                      QStringLiteral("folder"), {}, trailingStack({m_reveal, m_openInEditor}, 8));
    fitCaptionWidth(m_configFileRow);
    config->addRows({m_customConfigRow, m_configFileRow});
    addContent(config);

    // 6. Focus.
    auto* focus = new SettingsGroup(tr("Focus"));
    m_focusFollowsMouseRow = new SettingsToggleRow(tr("Focus follows mouse"), tr("Hovering a window focuses it"),
                                                   QStringLiteral("cursorarrow.motionlines"));
    m_focusFollowsMouseRow->bind(store.binding(&LatSettings::focusFollowsMouse));
    m_mouseFollowsFocusRow = new SettingsToggleRow(
        tr("Mouse follows focus"), tr("The pointer jumps to the focused window"), QStringLiteral("cursorarrow.rays"));
    m_mouseFollowsFocusRow->bind(store.binding(&LatSettings::mouseFollowsFocus));
    focus->addRows({m_focusFollowsMouseRow, m_mouseFollowsFocusRow});
    addContent(focus);

    connect(&store, &LatSettingsStore::settingsChanged, this, &GeneralSettingsView::showSettings);
    // An approval given elsewhere shows when the user comes back.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                refreshLoginStatus();
        });
    }

    showSettings();
    showEngineState();
}

QString GeneralSettingsView::abbreviatingHome(const QString& path, const QString& home)
{
    QString prefix = home;
    while (prefix.size() > 1 && prefix.endsWith(u'/'))
        prefix.chop(1);
    // A home of "/" (or none) is no useful abbreviation: every path would start with "~".
    if (prefix.isEmpty() || prefix == QLatin1String("/"))
        return path;
    if (path == prefix)
        return QStringLiteral("~");
    // Only where the home folder ends at a "/": home "/home/a" leaves "/home/ab/x" alone.
    if (path.startsWith(prefix + u'/'))
        return u'~' + path.mid(prefix.size());
    return path;
}

QString GeneralSettingsView::loginCaption() const
{
    if (m_loginError)
        return *m_loginError;
    switch (m_loginStatus) {
    case LoginStatus::notRegistered: return tr("Off");
    case LoginStatus::enabled: return tr("Lattimo opens when you log in");
    case LoginStatus::requiresApproval: return tr("Waiting for approval in System Settings");
    case LoginStatus::notFound: return tr("Available once Lattimo is in Applications");
    }
    return {};
}

bool GeneralSettingsView::startAtLogin() const
{
    switch (m_loginStatus) {
    case LoginStatus::enabled:
    case LoginStatus::requiresApproval: return true;
    case LoginStatus::notFound: return LatSettingsStore::shared().settings().startAtLogin;
    case LoginStatus::notRegistered: break;
    }
    return false;
}

void GeneralSettingsView::setStartAtLogin(bool on)
{
    m_loginError.reset();
    LatLoginItemService& item = LatLoginItemService::shared();
    const bool done = on ? item.registerItem() : item.unregisterItem();
    if (!done) {
        QString why = item.lastError();
        if (why.isEmpty())
            why = tr("The login item couldn't be changed.");
        m_loginError = tr("Couldn't update: ") + why;
    }
    // The choice is kept even when the item couldn't follow it.
    LatSettingsStore::shared().update([on](LatSettings& s) { s.startAtLogin = on; });
    refreshLoginStatus();
}

void GeneralSettingsView::refreshLoginStatus()
{
    m_loginStatus = LatLoginItemService::shared().status();
    showLoginState();
}

void GeneralSettingsView::showLoginState()
{
    m_loginRow->setCaption(loginCaption());
    if (SettingsSwitch* toggle = m_loginRow->toggle()) {
        const QSignalBlocker blocker(toggle);
        toggle->setChecked(startAtLogin());
    }
    const bool approval = m_loginStatus == LoginStatus::requiresApproval;
    m_approvalDivider->setVisible(approval);
    m_approvalRow->setVisible(approval);
}

void GeneralSettingsView::showSettings() { showLoginState(); }

void GeneralSettingsView::showEngineState()
{
    const EngineController::State& state = EngineController::shared().state();
    m_enginePill->setState(state);
    switch (state.kind) {
    case EngineController::StateKind::running: m_engineRow->setCaption(tr("Windows are being tiled")); break;
    case EngineController::StateKind::stopped: m_engineRow->setCaption(tr("Tiling is paused")); break;
    case EngineController::StateKind::crashed: m_engineRow->setCaption(state.message); break;
    }
    fitCaptionWidth(m_engineRow);
    // Where a restart lands is said once; the focus stays on "Restart", so nothing else would
    // tell a screen reader the row changed. A stop on the way there isn't where it lands.
    if (m_restartPending && state.kind != EngineController::StateKind::stopped) {
        m_restartPending = false;
        if (isVisible())
            latAccessibleAnnounce(m_engineRow, engineStateLine());
    }
}

QString GeneralSettingsView::engineStateLine() const
{
    return tr("%1: %2. %3").arg(m_engineRow->title(), m_enginePill->text(), m_engineRow->caption());
}

void GeneralSettingsView::showEvent(QShowEvent* event)
{
    SettingsPage::showEvent(event);
    if (!event->spontaneous())
        refreshLoginStatus();
}

void GeneralSettingsView::revealConfig()
{
    // The user is about to look at the file: the last change is in it.
    LatSettingsStore::flushWrites();
    const QString path = LatPaths::engineConfigFile();
    if (QFileInfo::exists(path)) {
        LatWorkspaceService::shared().revealFile(path);
        return;
    }
    LatPaths::ensureDirs();
    LatWorkspaceService::shared().openUrl(QUrl::fromLocalFile(LatPaths::appSupportDir()));
}

void GeneralSettingsView::openConfig()
{
    LatSettingsStore::flushWrites();
    LatPaths::ensureDirs();
    const QString path = LatPaths::engineConfigFile();
    if (!QFileInfo::exists(path)) {
        // Only ever created: a file that appears meanwhile is kept as it is. A failure shows
        // in the handler, which then has nothing to open.
        LatAtomicFile::Options options;
        options.keepExisting = true;
        LatAtomicFile::write(path, QByteArray(), options);
    }
    // Without a handler for it nothing opens, and nothing more is said.
    LatWorkspaceService::shared().openUrl(QUrl::fromLocalFile(path));
}
