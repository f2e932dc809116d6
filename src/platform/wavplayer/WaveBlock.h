#pragma once
// One block of a sound's frames: written once when it is made, never changed after it is shared. While
// only the edit history needs it, it can wait in a block file and come back when an undo or redo brings it
// back into the sound. GUI thread; the audio thread reads data() of blocks in the sound.

#include <QString>

#include <cstdint>
#include <memory>

namespace wavplayer {

class WaveBlock {
public:
    explicit WaveBlock(long long samples); // room for `samples`, not cleared
    ~WaveBlock();                          // removes its block file
    WaveBlock(const WaveBlock&) = delete;
    WaveBlock& operator=(const WaveBlock&) = delete;

    long long size() const { return m_size; } // samples
    bool resident() const { return m_data != nullptr; }
    // Null while stored out.
    int16_t* data() { return m_data.get(); }
    const int16_t* data() const { return m_data.get(); }

    // Moves the samples to a block file in `folder` and frees their memory. False (the block stays in
    // memory) when the file cannot be written.
    bool storeOut(const QString& folder);
    // Reads the samples back from the block file. False (still stored out) when it cannot.
    bool bringBack();

private:
    std::unique_ptr<int16_t[]> m_data;
    long long m_size = 0;
    QString m_file; // the block file, once written; kept so a second store costs nothing
};

} // namespace wavplayer
