#pragma once

// The main of every benchmark program: a QApplication (widgets need one) on the offscreen
// platform, in a private HOME, then Google Benchmark.
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#define LAT_BENCHMARK_MAIN()                                                                                           \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        QTemporaryDir home;                                                                                            \
        qputenv("HOME", home.path().toUtf8());                                                                         \
        qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());                                            \
        qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());                                               \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                                       \
        QApplication app(argc, argv);                                                                                  \
        ::benchmark::Initialize(&argc, argv);                                                                          \
        ::benchmark::RunSpecifiedBenchmarks();                                                                         \
        ::benchmark::Shutdown();                                                                                       \
        return 0;                                                                                                      \
    }
