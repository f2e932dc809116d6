/* A stand-in for the Monkey's Audio compressor library: the five functions the APE encoder calls. It
   writes a small header, the audio as given and an end mark, and logs each call to the file named by
   FAKE_APE_LOG. With FAKE_APE_BLOCK_TAG set, its finish leaves a folder where the file was, so that
   nothing can be appended. Built with FAKE_APE_NO_FINISH, it lacks its finish and destroy functions. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

struct Compressor {
    FILE* file;
    char path[4096];
};

static void Log(const char* line)
{
    const char* path = getenv("FAKE_APE_LOG");
    FILE* log = path ? fopen(path, "a") : NULL;
    if (log) {
        fputs(line, log);
        fputc('\n', log);
        fclose(log);
    }
}

#ifdef FAKE_APE_NO_FINISH
/* Without a destroy function nobody can give the last compressor back: the library does when it is
   unloaded, so that the leak checker sees no block lost by the stand-in itself. */
static struct Compressor* lastCreated;

__attribute__((destructor)) static void FreeLastCreated(void)
{
    if (lastCreated && lastCreated->file)
        fclose(lastCreated->file);
    free(lastCreated);
}
#endif

void* c_APECompress_Create(int* errorCode)
{
    Log("Create");
    *errorCode = getenv("FAKE_APE_REFUSE") ? 1 : 0;
    struct Compressor* compressor = calloc(1, sizeof(struct Compressor));
#ifdef FAKE_APE_NO_FINISH
    lastCreated = compressor;
#endif
    return compressor;
}

int c_APECompress_Start(void* handle, const char* path, const void* format, int maxAudioBytes, int level,
                        const void* header, int headerBytes)
{
    char line[512];
    const unsigned char* f = (const unsigned char*)format;
    snprintf(line, sizeof line, "Start %s rate=%u channels=%u bits=%u max=%d level=%d header=%p bytes=%d", path,
             f[4] | (f[5] << 8) | (f[6] << 16) | ((unsigned)f[7] << 24), f[2] | (f[3] << 8), f[14] | (f[15] << 8),
             maxAudioBytes, level, header, headerBytes);
    Log(line);
    struct Compressor* c = (struct Compressor*)handle;
    snprintf(c->path, sizeof c->path, "%s", path);
    c->file = fopen(path, "wb");
    if (!c->file)
        return 1;
    fwrite("MAC ", 1, 4, c->file);
    fwrite(format, 1, 18, c->file);
    return 0;
}

int c_APECompress_AddData(void* handle, const unsigned char* data, int bytes)
{
    char line[64];
    snprintf(line, sizeof line, "AddData %d", bytes);
    Log(line);
    struct Compressor* c = (struct Compressor*)handle;
    return fwrite(data, 1, (size_t)bytes, c->file) == (size_t)bytes ? 0 : 1;
}

#ifndef FAKE_APE_NO_FINISH
int c_APECompress_Finish(void* handle, const unsigned char* terminating, int terminatingBytes, int wavTerminatingBytes)
{
    (void)terminating;
    char line[64];
    snprintf(line, sizeof line, "Finish %d %d", terminatingBytes, wavTerminatingBytes);
    Log(line);
    struct Compressor* c = (struct Compressor*)handle;
    fwrite("END!", 1, 4, c->file);
    fclose(c->file);
    c->file = NULL;
    if (getenv("FAKE_APE_BLOCK_TAG")) {
        unlink(c->path);
        mkdir(c->path, 0700);
    }
    return 0;
}

void c_APECompress_Destroy(void* handle)
{
    Log("Destroy");
    free(handle);
}
#endif
