#pragma once
// Raw file access on descriptors: the encoders write and seek their output through it.

#include <QString>

#include <cstdint>

namespace quillon {

struct FileRecord {
    int handle = -1; // -1: no file
    QString path;
};

enum class FileMode { ReadExisting, CreateReplace };
enum class SeekFrom { Begin, Current, End };

FileRecord FileOpen(const QString& path, FileMode mode);
// Bytes moved; -1 when the call fails; 0 when the record holds no file.
int64_t FileRead(const FileRecord& file, void* buffer, int64_t bytes);
int64_t FileWrite(const FileRecord& file, const void* buffer, int64_t bytes);
// The new position, or -1.
int64_t FileSeek(const FileRecord& file, int64_t distance, SeekFrom from);
void FileClose(FileRecord& file);

} // namespace quillon
