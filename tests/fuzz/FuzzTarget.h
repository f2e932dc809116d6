#pragma once
// What every fuzz target provides: the libFuzzer entry point and the small seed files its smoke mutates.

#include <QByteArray>
#include <QString>

#ifdef KORVANE_FUZZ_GUI
#include <QGuiApplication>
#else
#include <QCoreApplication>
#endif

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

std::vector<QByteArray> FuzzSeeds();

// Writes the seeds into a folder as seed0, seed1, ...; false when one could not be written.
bool WriteFuzzSeeds(const QString& folder);

// The application object the code under test expects, made once: for the targets that lay out text
// (KORVANE_FUZZ_GUI) a GUI one, on the offscreen platform unless another is named. It is never destroyed:
// torn down at exit, after the last input, it left the font caches of the threads that drew text behind
// as leaks.
inline void MakeFuzzApplication(int& argc, char** argv)
{
#ifdef KORVANE_FUZZ_GUI
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* application = new QGuiApplication(argc, argv);
#else
    static QCoreApplication* application = new QCoreApplication(argc, argv);
#endif
    (void)application;
}
