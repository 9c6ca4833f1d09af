#pragma once

// The main of every benchmark program: a QApplication (widgets need one) in a private HOME,
// then Google Benchmark. On the offscreen platform unless a benchmark names another (a real X
// display, where the cost of a frame includes the flush to the server).
#include <QApplication>
#include <QByteArray>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

inline int latBenchmarkMain(int argc, char** argv, const QByteArray& platform = QByteArrayLiteral("offscreen"))
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("QT_QPA_PLATFORM", platform);
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}

#define LAT_BENCHMARK_MAIN()                                                                                           \
    int main(int argc, char** argv) { return latBenchmarkMain(argc, argv); }

// The process's CPU time so far, every thread's, user and system.
inline double latCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
