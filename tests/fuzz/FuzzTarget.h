#pragma once
// What every fuzz target provides: the libFuzzer entry point and the small seed files its smoke mutates.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

std::vector<QByteArray> FuzzSeeds();

// Writes the seeds into a folder as seed0, seed1, ...; false when one could not be written.
bool WriteFuzzSeeds(const QString& folder);
