// A short fuzz run without libFuzzer: deterministic mutations of the target's seeds.
//   fuzz_<name> [iterations]          run the smoke (default 3000)
//   fuzz_<name> --write-seeds <dir>   write the seeds as a starting corpus for libFuzzer
#include "FuzzTarget.h"

#include <cstdio>
#include <cstring>
#include <random>

namespace {

// Applies one to four random edits. Truncating at 0 can empty the array, and the loop then stops,
// since the edits below index into it.
QByteArray Mutate(QByteArray bytes, std::mt19937& random)
{
    const auto pick = [&random](qsizetype bound) {
        return bound <= 0 ? qsizetype(0) : static_cast<qsizetype>(random() % static_cast<quint32>(bound));
    };
    static const char kInteresting[] = {'\x00', '\xFF', '\x7F', '\x80', '\x01', '\xFE', '\xE0', '('};
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
        const qsizetype at = pick(bytes.size());
        switch (random() % 7) {
        case 0:
            bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
            break;
        case 1:
            bytes[at] = kInteresting[random() % sizeof kInteresting];
            break;
        case 2:
            bytes.truncate(at);
            break;
        case 3:
            bytes.remove(at, 1 + pick(16));
            break;
        case 4:
            // Copies up to 32 bytes from elsewhere in the input; mid() clips at the end.
            bytes.insert(at, bytes.mid(pick(bytes.size()), 1 + pick(32)));
            break;
        case 5: // a large size or count
            // Near the end fewer than four bytes are replaced and the input grows: at 8 of 10
            // bytes, two go and four come, giving 12.
            bytes.replace(at, 4, QByteArray("\x7F\xFF\xFF\xFF", 4));
            break;
        default:
            bytes[at] = static_cast<char>(random());
            break;
        }
    }
    return bytes;
}

void Run(const QByteArray& bytes)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
}

} // namespace

int main(int argc, char** argv)
{
    MakeFuzzApplication(argc, argv);
    const std::vector<QByteArray> seeds = FuzzSeeds();
    if (argc == 3 && std::strcmp(argv[1], "--write-seeds") == 0)
        return WriteFuzzSeeds(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    // Text that is not a number gives 0, so then only the unchanged seeds run.
    const long iterations = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 3000;
    // The fixed seed makes a failing run repeatable.
    std::mt19937 random(20240131);
    for (const QByteArray& seed : seeds)
        Run(seed);
    // Takes the seeds in turn, so FuzzSeeds() must return at least one: with four seeds, iteration
    // 5 mutates seed 1.
    for (long i = 0; i < iterations; ++i)
        Run(Mutate(seeds[static_cast<std::size_t>(i) % seeds.size()], random));
    std::printf("%ld mutations of %zu seeds ran\n", iterations, seeds.size());
    return 0;
}
