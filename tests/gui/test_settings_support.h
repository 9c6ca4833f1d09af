#pragma once

// Helpers shared by the tests of the settings pages: the settings file as the store left it,
// a page alone in a window, the Tab walk, and the pictures at a wide and a narrow width in
// light and dark with the check that nothing is cut or overlapping.

#include "Core/App/LatPaths.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatLabel.h"
#include "Kit/LatSurface.h"
#include "SettingsWindow/SettingsRow.h"
#include "test_kit_support.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <span>

namespace settingstest {

inline LatSettingsStore& store() { return LatSettingsStore::shared(); }

// settings.json is written in the background: looking at it waits for the queued writes, as
// the app's own readers do.
inline QByteArray fileBytes()
{
    LatSettingsStore::flushWrites();
    QFile f(LatPaths::settingsFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QJsonObject fileObject() { return QJsonDocument::fromJson(fileBytes()).object(); }
inline QDateTime fileTime()
{
    LatSettingsStore::flushWrites();
    return QFileInfo(LatPaths::settingsFile()).lastModified();
}

// settings.json's bytes and modification time; equal only when the file wasn't written again.
struct FileState
{
    QByteArray bytes;
    QDateTime modified;

    static FileState now() { return {fileBytes(), fileTime()}; }
    friend bool operator==(const FileState&, const FileState&) = default;
    friend void PrintTo(const FileState& s, std::ostream* os)
    {
        *os << s.bytes.size() << " bytes, modified " << qPrintable(s.modified.toString(Qt::ISODateWithMs));
    }
};

// A hand-edited settings.json: the current settings with `edits` laid over them, read back
// into the store.
inline void handEdit(const QJsonObject& edits)
{
    QJsonObject object = QJsonDocument::fromJson(*store().settings().encode()).object();
    for (auto it = edits.begin(); it != edits.end(); ++it)
        object.insert(it.key(), it.value());
    LatPaths::ensureDirs();
    LatSettingsStore::flushWrites(); // nothing queued lands over the hand edit
    QFile f(LatPaths::settingsFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QJsonDocument(object).toJson());
    f.close();
    store().reload();
}

inline QRect geometryIn(const QWidget* widget, const QWidget* ancestor)
{
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

// A page alone in a window of the given size, shown and active.
template <class Page>
struct PageWindow
{
    explicit PageWindow(QSize size)
    {
        latWindowBackground(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        page = new Page;
        layout->addWidget(page);
        window.resize(size);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    Page* page;
};

// Tab, from the window's first stop on, meets exactly `order`.
inline void expectTabWalk(QWidget& window, const QList<QWidget*>& order)
{
    ASSERT_TRUE(kit::focusFirstTabStop(window));
    for (QWidget* expected : order) {
        EXPECT_EQ(QApplication::focusWidget(), expected) << expected->metaObject()->className();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

// Waits until the page's column has its full height, then checks that nothing is cut or
// overlapping: texts whole, each shown row's texts end before its control, and every control
// inside its row at no less than its minimum width.
inline void expectColumnFits(const QWidget* column)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return column->height() >= column->heightForWidth(column->width()); }));
    for (const LatLabel* text : column->findChildren<LatLabel*>()) {
        if (text->isVisibleTo(column)) {
            EXPECT_GE(text->height(), text->heightForWidth(text->width())) << qPrintable(text->text());
        }
    }
    for (const SettingsRow* row : column->findChildren<SettingsRow*>()) {
        if (!row->isVisibleTo(column) || !row->trailing() || !row->trailing()->isVisibleTo(row))
            continue;
        const QRect trailing = row->trailing()->geometry();
        EXPECT_GE(trailing.left(), geometryIn(row->titleText(), row).right()) << qPrintable(row->title());
        if (!row->caption().isEmpty()) {
            EXPECT_GE(trailing.left(), geometryIn(row->captionText(), row).right()) << qPrintable(row->title());
        }
        EXPECT_LE(trailing.right(), row->width() - 1) << qPrintable(row->title());
        EXPECT_GE(trailing.width(), row->trailing()->minimumSizeHint().width()) << qPrintable(row->title());
    }
}

struct PictureState
{
    const char* name;
    std::function<void(LatSettings&)> apply;
};

struct PictureSize
{
    const char* name;
    QSize size;
};

// For every appearance, state and size: applies the state to the store and calls `shoot` with
// the size and the picture's file name, "<prefix>-<state>-<size>-<light|dark>.png". Stops at
// the first fatal failure.
inline void forEachPicture(kit::Appearance& appearance, const QString& prefix, std::span<const PictureState> states,
                           std::span<const PictureSize> sizes,
                           const std::function<void(QSize size, const QString& file)>& shoot)
{
    for (const bool dark : {false, true}) {
        appearance.set(dark);
        for (const PictureState& state : states) {
            for (const PictureSize& size : sizes) {
                SCOPED_TRACE(std::string(state.name) + " " + size.name + (dark ? " dark" : " light"));
                store().update(state.apply);
                shoot(size.size,
                      QStringLiteral("%1-%2-%3-%4.png").arg(prefix, state.name, size.name, dark ? "dark" : "light"));
                if (::testing::Test::HasFatalFailure())
                    return;
            }
        }
    }
}

// A change made outside the page (another window, a hand-edited file) and how to see that the
// page shows it.
struct ChangeElsewhere
{
    const char* name;
    std::function<void()> make;
    std::function<bool()> shown;
};

// Counts the store's change notifications and keeps settings.json as each one found it. Make
// it before the page, so it hears of a change before the page does.
class StoreWatch
{
public:
    StoreWatch()
    {
        QObject::connect(&store(), &LatSettingsStore::settingsChanged, &m_probe, [this] {
            fileAtChange = FileState::now();
            ++changes;
        });
    }
    FileState fileAtChange;
    int changes = 0;

private:
    QObject m_probe;
};

// Makes each change in turn: the store announces it once (the page answers with nothing of
// its own), the page shows it, and settings.json stays as the change left it.
inline void expectFollowsWithoutWriting(const StoreWatch& watch, std::span<const ChangeElsewhere> changes)
{
    for (const ChangeElsewhere& c : changes) {
        SCOPED_TRACE(c.name);
        const int before = watch.changes;
        c.make();
        EXPECT_EQ(watch.changes, before + 1) << "the page answered the change with one of its own";
        EXPECT_TRUE(c.shown());
        QCoreApplication::processEvents();
        EXPECT_EQ(FileState::now(), watch.fileAtChange);
    }
}

} // namespace settingstest
