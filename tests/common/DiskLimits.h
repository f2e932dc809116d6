#pragma once
// Places where writes fail as they do on a full disk or a read-only folder, for tests of what a failed
// write leaves behind and what the user is told.

#include <QString>

#include <sys/resource.h>

namespace fixtures {

// While the object lives, no file of this process may grow past `bytes`: a write beyond fails as on a
// disk that has filled (the system says "File too large"), on any machine, without privileges.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

// Takes up the room of the file system that holds `folder` with a file "filler" in it, until about
// `leftBytes` are free.
bool FillFolder(const QString& folder, qint64 leftBytes);

// A small file system of its own (tmpfs) mounted at TempPath(name), where the machine allows a mount
// (root, or a container with the right); tests skip when mounted() is false. Unmounted when the object goes.
class SmallDisk {
public:
    SmallDisk(const QString& name, qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_path; }
    // Takes up the room until about `leftBytes` are free.
    bool Fill(qint64 leftBytes);
    // From now on nothing on it may be written (as a read-only folder is for its owner, root included).
    bool MakeReadOnly();

private:
    QString m_path;
    bool m_mounted = false;
};

} // namespace fixtures
