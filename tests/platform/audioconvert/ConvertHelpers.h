#pragma once
// Shared by the conversion server's tests: a sox sine and a conversion run to its end on the event loop.

#include "audioconvert/NCTAudioConvert3.h"

#include "common/Fixtures.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <vector>

using audioconvert::NCTAudioConvert3;

namespace {

using ConvertFn = void (NCTAudioConvert3::*)(const QString&, const QString&);

// A sox sine: 2 s, 44100 Hz, stereo (made once per process).
inline QString Sine()
{
    static const QString path = [] {
        const QString p = fixtures::TempPath(QStringLiteral("sine.wav"));
        fixtures::Run(QStringLiteral("sox"),
                      {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"), QStringLiteral("-c"),
                       QStringLiteral("2"), QStringLiteral("-b"), QStringLiteral("16"), p, QStringLiteral("synth"),
                       QStringLiteral("2"), QStringLiteral("sine"), QStringLiteral("440"), QStringLiteral("vol"),
                       QStringLiteral("0.5")});
        return p;
    }();
    return path;
}

struct Outcome {
    std::vector<int> blocks;
    std::vector<int> errors;
    bool fileAtHundred = false;
};

// Starts a conversion and runs the event loop until it reports its end (or a hang guard fires).
inline Outcome Convert(NCTAudioConvert3& server, ConvertFn fn, const QString& source, const QString& destination)
{
    Outcome out;
    QEventLoop loop;
    auto c1 = QObject::connect(&server, &NCTAudioConvert3::ConvertBlock, &loop, [&](int p) {
        out.blocks.push_back(p);
        if (p == 100) {
            out.fileAtHundred = QFileInfo::exists(destination);
            loop.quit();
        }
    });
    auto c2 = QObject::connect(&server, &NCTAudioConvert3::Error, &loop, [&](int code) {
        out.errors.push_back(code);
        loop.quit();
    });
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    (server.*fn)(source, destination);
    loop.exec();
    QObject::disconnect(c1);
    QObject::disconnect(c2);
    return out;
}

} // namespace
